// The main form of the house seismic self-check.
#pragma once

#include <QtWidgets/QWidget>

class MainForm : public QWidget {
  Q_OBJECT

 public:
  explicit MainForm(QWidget* parent = nullptr);
};
