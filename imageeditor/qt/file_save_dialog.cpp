/*
 * Extends Qt's file dialog with a sub-type list that follows the chosen format. The restored
 * format, a filter picked by the user and an outside call all go through SelectFormat, which keeps
 * format_, the selected filter and the sub-type list in step. Format numbers count from 1 and are
 * positions in filters_ plus one. TakeResult is meant for the path chosen in the finished dialog
 * and writes the choice to the profile.
 */
#include "imageeditor/qt/file_save_dialog.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

#include "imageeditor/file_prompt_rules.h"
#include "imageeditor/save_formats.h"
#include "imageeditor/save_image.h"

using namespace imageeditor;

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

}  // namespace

CFileSaveAsDlg::CFileSaveAsDlg(platform::Profile& profile, const std::string& name,
                               QWidget* parent)
    : QFileDialog(parent), profile_(&profile), sub_types_(new QComboBox) {
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  setWindowTitle(QStringLiteral("名前を付けて保存"));
  for (const SaveFormat& format : SaveFormats())
    filters_ << Text(format.list_text) + " (*" + Text(format.extension) + ")";
  setNameFilters(filters_);
  const SavePromptMemory memory = ReadSavePromptMemory(profile);
  setDirectory(QString::fromStdString(memory.folder));
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QStringLiteral("ｻﾌﾞﾀｲﾌﾟ(&U):")), row, 0);
    grid->addWidget(sub_types_, row, 1);
  }
  // A filter that is not found gives number 0, which SelectFormat has to resolve like any other
  // unknown number.
  connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
    SelectFormat(static_cast<int>(filters_.indexOf(filter)) + 1);
  });
  // The suggestion is cut to its name and given the preselected extension.
  std::string suggestion = name.substr(name.find_last_of('/') + 1);
  // The format is selected before the extension is set, because a stored number that is unknown
  // falls back to 1 and the name must follow format_, not the stored value.
  SelectFormat(memory.format);
  SetSaveExtension(suggestion, format_, false);
  selectFile(QString::fromStdString(suggestion));
}

void CFileSaveAsDlg::SelectFormat(int number) {
  // This fallback also keeps the index number - 1 below within filters_.
  if (!FindSaveFormat(number)) number = 1;
  format_ = number;
  if (selectedNameFilter() != filters_[number - 1]) selectNameFilter(filters_[number - 1]);
  FillSubTypes();
}

void CFileSaveAsDlg::FillSubTypes() {
  const SaveFormat* format = FindSaveFormat(format_);
  sub_types_->clear();
  // A format without sub-types gets one disabled entry, so sub_type() returns 0 for it.
  if (!format || format->sub_types.empty()) {
    sub_types_->addItem(Text(kNoSubTypeText));
    sub_types_->setEnabled(false);
    return;
  }
  sub_types_->setEnabled(true);
  for (std::string_view text : format->sub_types) sub_types_->addItem(Text(text));
  // The choice is remembered per format under its batch_key; the stored number is clamped because
  // it may not fit this format's list.
  sub_types_->setCurrentIndex(ClampSubType(
      *format, profile_->GetInt("SaveAsTypes", std::string(format->batch_key), format->default_sub_type)));
}

int CFileSaveAsDlg::sub_type() const { return std::max(sub_types_->currentIndex(), 0); }

std::string CFileSaveAsDlg::TakeResult(const std::string& chosen) {
  if (chosen.empty()) return {};
  std::string path = chosen;
  SetSaveExtension(path, format_, true);
  const SaveFormat* format = FindSaveFormat(format_);
  StoreSavePromptChoice(*profile_, path, format_,
                        format && !format->sub_types.empty() ? std::string(format->batch_key) : "",
                        sub_type());
  return path;
}
