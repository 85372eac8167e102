/*
 * Builds the text tool's dialog in its constructor, fills the controls from a settings struct and
 * turns the controls back into such a struct on request. AskDrawText is the way in: it reads the
 * settings from the profile, runs the dialog and, after OK, writes back what settings() returns.
 * The sample label follows the same path, since each change of a font control calls UpdateSample,
 * which reads settings() again. Sizes are kept as negative pixel heights and shown as points, so
 * two helpers convert between them.
 */
#include "imageeditor/view/qt/draw_text_dialog.h"

#include <cstdlib>

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFontComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "imageeditor/help_topics.h"

using imageeditor::DrawTextSettings;

namespace {

// The position is the meaning: bit 0 of the index is italic, bit 1 is bold. The constructor
// composes the index and settings() takes it apart, so the order must not change.
const char* const kStyles[] = {"標準", "斜体", "太字", "太字 斜体"};
// Points, not pixels. These are only suggestions, since the size box is editable and settings()
// accepts other whole numbers too.
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Gives the widget its control id, in decimal, as object name and hands the same pointer back, so
// creation and naming fit in one expression.
template <typename W>
W* Named(W* widget, int id) {
  widget->setObjectName(QString::number(id));
  return widget;
}

}  // namespace

// Rounds to the nearest point, and the sign of the height does not matter: -13 gives (936 + 48) /
// 96 = 10, and -24 gives 18.
int DrawTextPoints(int logical_height) {
  return (std::abs(logical_height) * 72 + 48) / 96;
}

// Rounds to the nearest pixel before negating: 10 points give (960 + 36) / 72 = 13, so -13.
// Converting the result with DrawTextPoints gives the same points again, because the rounding is
// off by at most a third of a pixel.
int DrawTextLogicalHeight(int points) { return -((points * 96 + 36) / 72); }

CDrawTextDlg::CDrawTextDlg(const DrawTextSettings& settings, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("ﾃｷｽﾄ ﾂｰﾙ"));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("ﾌｫﾝﾄ名(&N):")), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("ｽﾀｲﾙ(&Y):")), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("ｻｲｽﾞ(&S):")), 0, 2);
  face_ = Named(new QFontComboBox, kFace);
  style_ = Named(new QComboBox, kStyle);
  size_ = Named(new QComboBox, kSize);
  // Editable, so a size outside the list can be shown and typed; settings() has to check the text
  // for that reason.
  size_->setEditable(true);
  for (const char* style : kStyles) style_->addItem(QString::fromUtf8(style));
  for (const int points : kSizes) size_->addItem(QString::number(points));
  grid->addWidget(face_, 1, 0);
  grid->addWidget(style_, 1, 1);
  grid->addWidget(size_, 1, 2);

  auto* effects = new QGroupBox(QStringLiteral("文字飾り"));
  auto* effects_layout = new QVBoxLayout(effects);
  strike_out_ = Named(new QCheckBox(QStringLiteral("取り消し線(&K)")), kStrikeOut);
  underline_ = Named(new QCheckBox(QStringLiteral("下線(&U)")), kUnderline);
  effects_layout->addWidget(strike_out_);
  effects_layout->addWidget(underline_);
  grid->addWidget(effects, 2, 0);
  auto* sample_box = new QGroupBox(QStringLiteral("ｻﾝﾌﾟﾙ:"));
  auto* sample_layout = new QVBoxLayout(sample_box);
  sample_ = new QLabel(QStringLiteral("AaBbｱｲｳ"));
  sample_->setAlignment(Qt::AlignCenter);
  // The sample is a window onto the chosen font, as a font dialog's is: a
  // large size shows its letters cut by the box rather than growing the
  // dialog, which would then open larger each time after.
  sample_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  // With the Ignored policy the label asks for no room of its own, so this minimum is what keeps
  // the sample visible.
  sample_->setMinimumHeight(48);
  sample_layout->addWidget(sample_);
  grid->addWidget(sample_box, 2, 1, 1, 2);

  auto* placing = new QGroupBox(QStringLiteral("配置(&A)"));
  auto* placing_layout = new QVBoxLayout(placing);
  // The group makes the three buttons exclusive and is keyed by control id, so the alignment value
  // is the checked id minus kLeft. That needs the three ids to stay consecutive.
  alignment_ = new QButtonGroup(this);
  const std::pair<int, const char*> buttons[] = {
      {kLeft, "左詰め(&L)"}, {kCentre, "中央揃え(&C)"}, {kRight, "右詰め(&R)"}};
  for (const auto& [id, text] : buttons) {
    auto* radio = Named(new QRadioButton(QString::fromUtf8(text)), id);
    alignment_->addButton(radio, id);
    placing_layout->addWidget(radio);
  }
  grid->addWidget(placing, 3, 0);
  auto* options = new QVBoxLayout;
  anti_alias_ = Named(new QCheckBox(QStringLiteral("ｱﾝﾁｴｲﾘｱｽ(&N)")), kAntiAlias);
  floating_ = Named(new QCheckBox(QStringLiteral("ﾌﾛｰﾃｨﾝｸﾞ(&F)")), kFloating);
  options->addWidget(anti_alias_);
  options->addWidget(floating_);
  options->addStretch();
  grid->addLayout(options, 3, 1, 1, 2);

  auto* text_label = new QLabel(QStringLiteral("ここにﾃｷｽﾄを入力してください(&E):"));
  text_ = Named(new QPlainTextEdit, kText);
  text_label->setBuddy(text_);
  auto* buttons_box = new QDialogButtonBox;
  buttons_box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons_box->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
  QPushButton* help = buttons_box->addButton(QStringLiteral("ﾍﾙﾌﾟ(&H)"), QDialogButtonBox::HelpRole);
  help->setObjectName(QString::number(kHelp));
  connect(buttons_box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this,
          [] { imageeditor::ShowHelpTopic(imageeditor::DialogHelpTopic(kTemplate)); });

  // Installing the layout on the dialog is what gives the widgets placed in the grid above their
  // parent, and so their owner.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(text_label);
  layout->addWidget(text_);
  layout->addWidget(buttons_box);

  // The values.
  initial_size_ = settings.size;
  face_->setCurrentFont(QFont(QString::fromStdString(settings.face_name)));
  // A face this system lacks is still offered under its own name.
  if (face_->currentText() != QString::fromStdString(settings.face_name))
    face_->setEditText(QString::fromStdString(settings.face_name));
  // Weights from 600 up count as bold: weight 700 with italic gives 1 + 2 = 3, the last style.
  style_->setCurrentIndex((settings.italic ? 1 : 0) + (settings.weight >= 600 ? 2 : 0));
  // In an editable box this sets the text even when the list has no such size.
  size_->setCurrentText(QString::number(DrawTextPoints(settings.size)));
  underline_->setChecked(settings.underline);
  // The alignment must be 0 to 2, as the group has buttons only for kLeft to kRight.
  alignment_->button(kLeft + settings.alignment)->setChecked(true);
  anti_alias_->setChecked(settings.anti_alias);
  floating_->setChecked(settings.floating);
  text_->setPlainText(QString::fromStdString(settings.text));
  text_->setFocus();

  // Connected after the values are set, so filling the controls does not redraw the sample several
  // times; the one call below does it. The cast gives the list a single element type.
  for (QComboBox* box : {static_cast<QComboBox*>(face_), style_, size_})
    connect(box, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
  for (QCheckBox* box : {strike_out_, underline_})
    connect(box, &QCheckBox::toggled, this, [this] { UpdateSample(); });
  UpdateSample();
}

// Reads only the controls and changes nothing, so it serves both the live sample and the final
// result. Strike-out is not part of the struct and has its own accessor.
DrawTextSettings CDrawTextDlg::settings() const {
  DrawTextSettings s;
  s.face_name = face_->currentText().toStdString();
  const int style = style_->currentIndex();
  s.italic = style == 1 || style == 3;
  // Only two weights come out, so a weight of 600 read from the settings returns as 700.
  s.weight = style >= 2 ? 700 : 400;
  bool ok = false;
  // Whole numbers from 1 to 720 count: "12" gives -16, while "12.5", "0" or an empty box fall back
  // to the height the dialog was opened with.
  const int points = size_->currentText().trimmed().toInt(&ok);
  // A size that is not a number, or none at all, keeps the font's size.
  s.size = ok && points > 0 && points <= 720 ? DrawTextLogicalHeight(points) : initial_size_;
  s.underline = underline_->isChecked();
  s.text = text_->toPlainText().toStdString();
  // The group reports -1 when no button is checked; the range test turns that into 0, left.
  const int checked = alignment_->checkedId();
  s.alignment = checked >= kLeft && checked <= kRight ? checked - kLeft : 0;
  s.anti_alias = anti_alias_->isChecked();
  s.floating = floating_->isChecked();
  return s;
}

bool CDrawTextDlg::strike_out() const { return strike_out_->isChecked(); }

// Goes through settings(), so the sample shows the size and style that OK would return, including
// the fallback for an unusable size.
void CDrawTextDlg::UpdateSample() {
  const DrawTextSettings s = settings();
  QFont font(QString::fromStdString(s.face_name));
  // Qt wants a positive pixel size, while the stored height is negative.
  font.setPixelSize(std::abs(s.size));
  font.setItalic(s.italic);
  font.setBold(s.weight >= 600);
  font.setUnderline(s.underline);
  font.setStrikeOut(strike_out());
  sample_->setFont(font);
}

// Runs modally. `chosen` may be null when only the stored settings matter, and it is left
// untouched on Cancel.
bool AskDrawText(QWidget* parent, platform::Profile& profile, DrawTextSettings* chosen) {
  CDrawTextDlg dialog(imageeditor::ReadDrawTextSettings(profile), parent);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // The controls are read back either way; only OK keeps them.
  const DrawTextSettings read = dialog.settings();
  if (!ok) return false;
  imageeditor::WriteDrawTextSettings(profile, read);
  if (chosen) *chosen = read;
  return true;
}
