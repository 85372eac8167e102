// Printing several drawings: every open drawing once (33046), or the
// drawings a list file names (33054) with the progress window "連続印刷情報".
#pragma once

class COrvaneApp;
class QWidget;

// Both start with the printer setup; Cancel there prints nothing.
void PrintAllOpenDrawings(COrvaneApp& app, QWidget* parent);
void PrintDrawingsFromList(COrvaneApp& app, QWidget* parent);
