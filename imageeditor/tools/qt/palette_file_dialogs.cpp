/*
 * Asks for a palette file to load or save, using file dialogs extended by a strip with a help
 * button and, for loading, the ways to apply the palette. The dialogs take their starting values
 * from the settings and write nothing back. The two Ask functions run them and return path and
 * choices together, or nothing on Cancel.
 */
#include "imageeditor/tools/qt/palette_file_dialogs.h"

#include <algorithm>

#include <QtCore/QDir>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "imageeditor/help_topics.h"
#include "platform/settings_store.h"

namespace imageeditor {
namespace {

// These texts also identify the choice: filter_index() compares the selected filter with
// kRiffFilter, so the dialog must be given exactly these strings.
const QString kTextFilter = QString::fromUtf8("PAL - TARQ ﾊﾟﾚｯﾄ (*.pal *.PAL)");
const QString kRiffFilter = QString::fromUtf8("PAL - Microsoft ﾊﾟﾚｯﾄ (*.pal *.PAL)");

void SetUp(QFileDialog& dialog, const platform::Profile& settings, bool save) {
  // Must come before AddStrip: only Qt's own dialog has a widget layout that the strip can be
  // added to.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Completes a name typed without an extension: "warm" is saved as "warm.PAL".
  dialog.setDefaultSuffix(QStringLiteral("PAL"));
  const QString folder = QString::fromStdString(PaletteDirectory(settings));
  // A folder that no longer exists is passed over and the dialog keeps its default one.
  if (QDir(folder).exists()) dialog.setDirectory(folder);
}

// The strip below the standard controls: `extra` (or nothing) and the help
// button, which opens the template's topic.
void AddStrip(QFileDialog& dialog, int template_id, QWidget* extra) {
  auto* strip = new QWidget(&dialog);
  strip->setObjectName(QString::number(template_id));
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 0, 0, 0);
  if (extra) row->addWidget(extra);
  row->addStretch(1);
  auto* help = new QPushButton(QString::fromUtf8("ﾍﾙﾌﾟ(&H)"), strip);
  help->setObjectName(QString::number(kHelpButtonId));
  // Push buttons in a dialog are auto-default in Qt; switched off so that Enter does not open the
  // help.
  help->setAutoDefault(false);
  row->addWidget(help, 0, Qt::AlignTop);
  QObject::connect(help, &QPushButton::clicked, &dialog,
                   [template_id] { ShowHelpTopic(DialogHelpTopic(template_id)); });
  // In a grid the strip gets a new last row across all columns; another kind of layout just has it
  // appended.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
    grid->addWidget(strip, grid->rowCount(), 0, 1, grid->columnCount());
  else if (dialog.layout())
    dialog.layout()->addWidget(strip);
}

}  // namespace

CLoadPalDlg::CLoadPalDlg(QWidget* parent, const platform::Profile& settings)
    : QFileDialog(parent, QString::fromUtf8("ﾊﾟﾚｯﾄの交換")) {
  SetUp(*this, settings, false);
  setNameFilters({QString::fromUtf8("PAL - ﾊﾟﾚｯﾄ ﾌｧｲﾙ (*.pal *.PAL)")});
  // The clamp guarantees that one radio button is checked: a stored 7 becomes 2, a stored -1
  // becomes 0.
  method_ = std::clamp(settings.GetInt("General", "PalLoadMethod", 0), 0, 2);
  // Has no parent yet; adding it to the strip's layout in AddStrip gives it one, which then owns
  // it.
  auto* group = new QGroupBox(QString::fromUtf8("ﾊﾟﾚｯﾄの適用方法"));
  auto* column = new QVBoxLayout(group);
  auto* buttons = new QButtonGroup(group);
  const char* const texts[3] = {"近似色(&N)", "誤差拡散法(&E)", "ｲﾝﾃﾞｯｸｽを維持(&M)"};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(texts[i]), group);
    // Relies on the three ids in the enum being consecutive. The button group uses i itself, so
    // the clicked id is the method.
    radio->setObjectName(QString::number(kNearest + i));
    radio->setChecked(i == method_);
    buttons->addButton(radio, i);
    column->addWidget(radio);
  }
  connect(buttons, &QButtonGroup::idClicked, this, [this](int id) { method_ = id; });
  AddStrip(*this, kTemplate, group);
}

CSavePalDlg::CSavePalDlg(QWidget* parent, const platform::Profile& settings)
    : QFileDialog(parent, QString::fromUtf8("ﾊﾟﾚｯﾄの保存")) {
  SetUp(*this, settings, true);
  setNameFilters({kTextFilter, kRiffFilter});
  // Any stored value other than 1 selects the RIFF filter.
  selectNameFilter(settings.GetInt("General", "PalSaveType", 1) == 1 ? kTextFilter : kRiffFilter);
  AddStrip(*this, kTemplate, nullptr);
}

int CSavePalDlg::filter_index() const { return selectedNameFilter() == kRiffFilter ? 2 : 1; }

std::optional<PaletteFileChoice> AskPaletteLoad(QWidget* parent,
                                                const platform::Profile& settings) {
  CLoadPalDlg dialog(parent, settings);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // The load dialog has a single filter, so the filter index is fixed at 1.
  return PaletteFileChoice{dialog.selectedFiles().front().toStdString(), 1, dialog.method()};
}

std::optional<PaletteFileChoice> AskPaletteSave(QWidget* parent,
                                                const platform::Profile& settings) {
  CSavePalDlg dialog(parent, settings);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return PaletteFileChoice{dialog.selectedFiles().front().toStdString(), dialog.filter_index(), 0};
}

}  // namespace imageeditor
