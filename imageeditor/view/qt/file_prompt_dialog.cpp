/*
 * Turns a plain QFileDialog into one of four prompts, loading or saving a selection or a mask
 * channel. SetUpFilePromptDialog derives two flags from the kind and sets everything from them;
 * the mask prompts also get a strip with a help button. The caller owns the dialog and runs it.
 */
#include "imageeditor/view/qt/file_prompt_dialog.h"

#include <QtCore/QDir>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

#include "imageeditor/help_topics.h"

namespace imageeditor {

namespace {

// A strip across the bottom of the dialog holding only the help button,
// at the right as in the other dialogs.
void AddHelpStrip(QFileDialog& dialog, int template_id) {
  auto* strip = new QWidget(&dialog);
  strip->setObjectName(QString::number(template_id));
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  auto* help = new QPushButton(QStringLiteral("ﾍﾙﾌﾟ(&H)"), strip);
  help->setObjectName(QString::number(kHelpButtonId));
  // Push buttons in a dialog are auto-default; without this, Enter could press the help button.
  help->setAutoDefault(false);
  row->addWidget(help);
  QObject::connect(help, &QPushButton::clicked, &dialog,
                   [template_id] { ShowHelpTopic(DialogHelpTopic(template_id)); });
  // Qt's own file dialog uses a grid: the strip takes a new row below the last one, across all
  // columns. Another kind of layout just gets it appended.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
    grid->addWidget(strip, grid->rowCount(), 0, 1, grid->columnCount());
  else if (dialog.layout())
    dialog.layout()->addWidget(strip);
}

}  // namespace

void SetUpFilePromptDialog(QFileDialog& dialog, FilePrompt kind, const std::string& folder) {
  const bool mask = kind == FilePrompt::kLoadMask || kind == FilePrompt::kSaveMask;
  const bool save = kind == FilePrompt::kSaveSelection || kind == FilePrompt::kSaveMask;
  // The strip is added to the dialog's Qt layout, which a native dialog would not show.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving accepts a name that does not exist yet; opening insists on an existing file.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters({mask ? "QRX ﾏｽｸ ﾁｬﾝﾈﾙ (*.msk *.Msk *.MSK)"
                              : "QRX 選択範囲ﾌｧｲﾙ (*.sel *.Sel *.SEL)",
                         "すべてのﾌｧｲﾙ (*)"});
  // Appended when the typed name has no extension.
  dialog.setDefaultSuffix(mask ? "MSK" : "sel");
  if (QDir(QString::fromStdString(folder)).exists())
    dialog.setDirectory(QString::fromStdString(folder));
  if (mask) AddHelpStrip(dialog, save ? kSaveMaskTemplate : kLoadMaskTemplate);
}

}  // namespace imageeditor
