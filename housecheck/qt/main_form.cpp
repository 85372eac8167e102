#include "housecheck/qt/main_form.h"

MainForm::MainForm(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("kuvasel"));
  setFixedSize(800, 600);
  setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 192);"));
}
