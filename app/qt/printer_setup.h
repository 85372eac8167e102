// The application's printer: the Qt printer every print goes to, kept in
// step with the application's printer selection (the device-mode blocks
// that "General"/"bLoadSavePrinter" keeps in the settings).
#pragma once

class COrvaneApp;
class QPrinter;
class QWidget;

// The application's printer; on first use it takes the application's
// selection (printer, paper, orientation) as read at start-up.
QPrinter& AppPrinter(COrvaneApp& app);

// Printer setup (57606, and the first step of printing every open drawing
// or a list): the page-setup dialog on the application's printer. On OK the
// font list is rebuilt and the setup becomes the application's selection,
// saved when "General"/"bLoadSavePrinter" is on. False when cancelled.
bool RunPrinterSetup(COrvaneApp& app, QWidget* parent);
