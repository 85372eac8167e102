/*
 * Shows the page setup dialog in two forms: for an image, with its size, options and margins, and
 * for a contact sheet, with the margins. `placement_` holds the values and the edit fields are a
 * text view of it. Leaving a field runs FieldLeft, which parses the text, recomputes the placement
 * and has ShowPlacement rewrite the fields and repaint the sample. For an image, choosing a paper
 * or turning on an option takes the same path. The dialog changes its own copies of layout and
 * placement, which the caller reads after OK.
 */
#include "imageeditor/printing/qt/page_setup_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/numbers.h"

namespace imageeditor {

namespace {

constexpr int kSampleWidth = 150;
constexpr int kSampleHeight = 200;

const QPageSize::PageSizeId kPapers[] = {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::B4,
                                         QPageSize::B5, QPageSize::Letter, QPageSize::Legal};

// The sample page: paints through the dialog.
class SampleWidget : public QWidget {
 public:
  explicit SampleWidget(std::function<void(QPainter&, const QRect&)> paint, QWidget* parent)
      : QWidget(parent), paint_(std::move(paint)) {
    setFixedSize(kSampleWidth + 20, kSampleHeight + 20);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paint_(painter, rect());
  }

 private:
  std::function<void(QPainter&, const QRect&)> paint_;
};

}  // namespace

// Fills in the paper size, the minimum margins and the unit, and leaves the size, margins and
// options of `p` alone. Lengths are rounded to the nearest unit: upright A4 gives 21000 x 29700 in
// hundredths of a millimetre, Letter 8500 x 11000 in thousandths of an inch. fullRect follows the
// orientation, so landscape swaps the two.
void PaperOfLayout(const QPageLayout& layout, bool us_units, PagePlacement* p) {
  const QPageLayout::Unit unit = us_units ? QPageLayout::Inch : QPageLayout::Millimeter;
  const double scale = us_units ? 1000.0 : 100.0;
  const QSizeF paper = layout.fullRect(unit).size();
  // The minimum margins come in the layout's own unit.
  QPageLayout in_unit = layout;
  in_unit.setUnits(unit);
  const QMarginsF min_in_unit = in_unit.minimumMargins();
  p->paper_width = static_cast<int>(paper.width() * scale + 0.5);
  p->paper_height = static_cast<int>(paper.height() * scale + 0.5);
  p->min_left = static_cast<int>(min_in_unit.left() * scale + 0.5);
  p->min_top = static_cast<int>(min_in_unit.top() * scale + 0.5);
  p->min_right = static_cast<int>(min_in_unit.right() * scale + 0.5);
  p->min_bottom = static_cast<int>(min_in_unit.bottom() * scale + 0.5);
  p->us_units = us_units;
}

// Gives the length in page units, or -1 for text that is no usable number; -1 can't be a length
// because negative values are refused. Text left over after the number is not an error, so
// "12.5mm" as FormatPageLength writes it reads back as 1250.
int ParsePageLength(const QString& text, bool us_units) {
  std::size_t used = 0;
  const double value = platform::ParseDouble(text.trimmed().toStdString(), &used);
  // The negated test also refuses NaN. The upper limit keeps the product at 100,000,000 at most,
  // which fits an int.
  if (used == 0 || !(value >= 0) || value > 100000) return -1;
  return static_cast<int>(value * (us_units ? 1000.0 : 100.0) + 0.5);
}

CPageSetupDlg::CPageSetupDlg(const QPageLayout& layout, const PageMargins& margins, bool us_units,
                             QWidget* parent)
    : QDialog(parent), layout_(layout) {
  PaperOfLayout(layout_, us_units, &placement_);
  // Margins below the printer's minimum are raised to it.
  placement_.left = std::max(margins.left, placement_.min_left);
  placement_.top = std::max(margins.top, placement_.min_top);
  placement_.right = std::max(margins.right, placement_.min_right);
  placement_.bottom = std::max(margins.bottom, placement_.min_bottom);
  Build(false);
}

// The image form. Pixel sizes are raised to at least 1, so the 0 x 0 of a null image doesn't reach
// UpdateImagePlacement.
CPageSetupDlg::CPageSetupDlg(const QPageLayout& layout, const PagePlacement& placement, const QImage& sample,
                             std::uint32_t image_width, std::uint32_t image_height, bool us_units,
                             QWidget* parent)
    : QDialog(parent), layout_(layout), placement_(placement), picture_(sample),
      image_width_(std::max<std::uint32_t>(image_width, 1)),
      image_height_(std::max<std::uint32_t>(image_height, 1)), image_(true) {
  PaperOfLayout(layout_, us_units, &placement_);
  placement_.left = std::max(placement_.left, placement_.min_left);
  placement_.top = std::max(placement_.top, placement_.min_top);
  Build(true);
}

void CPageSetupDlg::Build(bool image) {
  setWindowTitle(QStringLiteral("ﾍﾟｰｼﾞ設定"));
  auto* top = new QHBoxLayout;
  sample_ = new SampleWidget([this](QPainter& painter, const QRect& rect) { DrawSample(painter, rect); }, this);
  top->addWidget(sample_);
  auto* right = new QVBoxLayout;
  // With an image's size the fields stand in a second column: one column
  // of every group is taller than a laptop's or a scaled screen.
  auto* second = image ? new QVBoxLayout : right;
  auto* paper_group = new QGroupBox(QStringLiteral("用紙"), this);
  auto* paper_form = new QFormLayout(paper_group);
  paper_ = new QComboBox(paper_group);
  for (QPageSize::PageSizeId id : kPapers) paper_->addItem(QPageSize::name(id), static_cast<int>(id));
  // Chosen before the signals are connected, so that setting the initial paper and orientation
  // doesn't run PaperChanged while the dialog is half built.
  const int at = paper_->findData(static_cast<int>(layout_.pageSize().id()));
  if (at >= 0) paper_->setCurrentIndex(at);
  paper_form->addRow(QStringLiteral("ｻｲｽﾞ(&Z):"), paper_);
  right->addWidget(paper_group);
  auto* turn = new QGroupBox(QStringLiteral("印刷の向き"), this);
  auto* turn_box = new QHBoxLayout(turn);
  portrait_ = new QRadioButton(QStringLiteral("縦(&O)"), turn);
  landscape_ = new QRadioButton(QStringLiteral("横(&A)"), turn);
  (layout_.orientation() == QPageLayout::Landscape ? landscape_ : portrait_)->setChecked(true);
  turn_box->addWidget(portrait_);
  turn_box->addWidget(landscape_);
  right->addWidget(turn);
  connect(paper_, &QComboBox::currentIndexChanged, this, [this] { PaperChanged(); });
  // The two buttons exclude each other, so one signal is enough: `toggled` of the upright button
  // fires once for a turn in either direction.
  connect(portrait_, &QRadioButton::toggled, this, [this] { PaperChanged(); });

  const auto add_field = [this](QFormLayout* form, int id, const QString& label) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    fields_[id] = edit;
    form->addRow(label, edit);
    // editingFinished comes on Enter or when the focus leaves, not from setText, so ShowPlacement
    // can rewrite a field without starting FieldLeft again.
    connect(edit, &QLineEdit::editingFinished, this, [this, id] { FieldLeft(id); });
  };
  if (image) {
    auto* options = new QGroupBox(QStringLiteral("ｵﾌﾟｼｮﾝ"), this);
    auto* options_box = new QVBoxLayout(options);
    const std::pair<int, const char*> rows[] = {
        {kKeepAspect, "縦横比を固定(&M)"}, {kFullPage, "ﾍﾟｰｼﾞ全体を使用(&U)"}, {kCentre, "中央に印刷(&C)"}};
    for (const auto& [id, text] : rows) {
      auto* box = new QCheckBox(QString::fromUtf8(text), options);
      options_[id] = box;
      options_box->addWidget(box);
      // `clicked` comes from the user and not from setChecked, so the initial states set below
      // don't recompute anything.
      connect(box, &QCheckBox::clicked, this, [this, id = id] { OptionClicked(id); });
    }
    options_[kKeepAspect]->setChecked(placement_.keep_aspect);
    options_[kFullPage]->setChecked(placement_.full_page);
    options_[kCentre]->setChecked(placement_.centre);
    right->addWidget(options);
    right->addStretch(1);
    auto* size = new QGroupBox(QStringLiteral("画像ｻｲｽﾞ"), this);
    auto* size_form = new QFormLayout(size);
    add_field(size_form, kWidth, QStringLiteral("幅(&W):"));
    add_field(size_form, kHeight, QStringLiteral("高さ(&E):"));
    second->addWidget(size);
  }
  auto* margins = new QGroupBox(QStringLiteral("余白"), this);
  auto* margin_form = new QFormLayout(margins);
  add_field(margin_form, kLeft, QStringLiteral("左(&L):"));
  add_field(margin_form, kRight, QStringLiteral("右(&R):"));
  add_field(margin_form, kTop, QStringLiteral("上(&T):"));
  add_field(margin_form, kBottom, QStringLiteral("下(&B):"));
  second->addWidget(margins);
  top->addLayout(right);
  if (second != right) {
    second->addStretch(1);
    top->addLayout(second);
  }
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // The field being typed in counts as left.
    for (const auto& [id, edit] : fields_)
      if (edit->hasFocus()) FieldLeft(id);
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(buttons);

  if (image_) {
    // The stored size is treated as if typed: FieldLeft(kWidth) parses both texts, fits the image
    // with the width driving, and fills in the margin fields.
    fields_[kWidth]->setText(QString::fromStdString(FormatPageLength(placement_.width, placement_.us_units)));
    fields_[kHeight]->setText(QString::fromStdString(FormatPageLength(placement_.height, placement_.us_units)));
    FieldLeft(kWidth);
  } else {
    ShowPlacement();
  }
  EnableFields();
}

PageMargins CPageSetupDlg::margins() const {
  return {placement_.left, placement_.top, placement_.right, placement_.bottom};
}

// Null for an id that this form doesn't have, such as kWidth on the contact sheet. Looking up with
// find also keeps `fields_` from gaining null entries, which the loop run on OK would dereference.
QLineEdit* CPageSetupDlg::field(int id) const {
  const auto it = fields_.find(id);
  return it == fields_.end() ? nullptr : it->second;
}

QCheckBox* CPageSetupDlg::option(int id) const {
  const auto it = options_.find(id);
  return it == options_.end() ? nullptr : it->second;
}

// Takes one field's text into `placement_` and shows the result. Text that doesn't parse counts as
// the value already held, and ShowPlacement writes that value back over it. On the contact sheet a
// margin stands by itself, while on an image the size and the margins are worked out together.
void CPageSetupDlg::FieldLeft(int id) {
  QLineEdit* edit = field(id);
  if (!edit) return;
  const bool us = placement_.us_units;
  const int typed = ParsePageLength(edit->text(), us);
  if (!image_) {
    // The contact sheet: a margin, at least the printer's minimum.
    int* value = id == kLeft ? &placement_.left : id == kTop ? &placement_.top
               : id == kRight ? &placement_.right : &placement_.bottom;
    const int minimum = id == kLeft ? placement_.min_left : id == kTop ? placement_.min_top
                      : id == kRight ? placement_.min_right : placement_.min_bottom;
    // With a minimum of 500, typing 3 mm parses to 300 and is raised to 500, and the field then
    // shows 5mm.
    if (typed >= 0) *value = std::max(typed, minimum);
    ShowPlacement();
    return;
  }
  const double unit = us ? 1000.0 : 100.0;
  const auto from_edits = [&](bool width_drives) {
    const int w = ParsePageLength(field(kWidth)->text(), us);
    const int h = ParsePageLength(field(kHeight)->text(), us);
    // A field that doesn't parse falls back on the size held. Both sizes are passed and
    // `width_drives` says which one leads; 3000 hundredths of a millimetre go in as 30.0.
    const double tw = (w < 0 ? placement_.width : w) / unit;
    const double th = (h < 0 ? placement_.height : h) / unit;
    UpdateImagePlacement(placement_, image_width_, image_height_, width_drives, true, true, &tw, &th);
  };
  switch (id) {
    case kWidth: from_edits(true); break;
    case kHeight: from_edits(false); break;
    default: {
      if (typed >= 0) {
        if (id == kLeft) placement_.left = typed;
        if (id == kTop) placement_.top = typed;
        if (id == kRight) placement_.right = typed;
        if (id == kBottom) placement_.bottom = typed;
      }
      // Which side stays where the user put it.
      const bool width_drives = id == kLeft || id == kRight;
      const bool keep_left = id != kRight;
      const bool keep_top = id != kBottom;
      UpdateImagePlacement(placement_, image_width_, image_height_, width_drives, keep_left, keep_top);
      break;
    }
  }
  ShowPlacement();
}

void CPageSetupDlg::OptionClicked(int id) {
  const bool on = options_[id]->isChecked();
  if (id == kKeepAspect) placement_.keep_aspect = on;
  if (id == kFullPage) placement_.full_page = on;
  if (id == kCentre) placement_.centre = on;
  // Turning full page or centring off leaves the placement as it is.
  if (id == kKeepAspect || on) FieldLeft(kWidth);
  EnableFields();
}

// The paper goes into `layout_` first and from there into `placement_`, keeping the unit. An image
// is then refitted from the size in its fields; contact sheet margins are raised where they fall
// below a minimum and otherwise stay as they were.
void CPageSetupDlg::PaperChanged() {
  const auto id = static_cast<QPageSize::PageSizeId>(paper_->currentData().toInt());
  layout_.setPageSize(QPageSize(id));
  layout_.setOrientation(landscape_->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
  PaperOfLayout(layout_, placement_.us_units, &placement_);
  if (image_) {
    FieldLeft(kWidth);
  } else {
    placement_.left = std::max(placement_.left, placement_.min_left);
    placement_.top = std::max(placement_.top, placement_.min_top);
    placement_.right = std::max(placement_.right, placement_.min_right);
    placement_.bottom = std::max(placement_.bottom, placement_.min_bottom);
    ShowPlacement();
  }
}

void CPageSetupDlg::ShowPlacement() {
  const bool us = placement_.us_units;
  const auto show = [&](int id, int value) {
    if (QLineEdit* edit = field(id)) edit->setText(QString::fromStdString(FormatPageLength(value, us)));
  };
  show(kLeft, placement_.left);
  show(kTop, placement_.top);
  show(kRight, placement_.right);
  show(kBottom, placement_.bottom);
  if (image_) {
    show(kWidth, placement_.width);
    show(kHeight, placement_.height);
  }
  if (sample_) sample_->update();
}

void CPageSetupDlg::EnableFields() {
  // The contact sheet has no size fields, and indexing `fields_` for them would insert null
  // pointers. Its four margins take input throughout.
  if (!image_) return;
  const PlacementControls enabled = EnablePlacementControls(placement_);
  fields_[kWidth]->setEnabled(enabled.size);
  fields_[kHeight]->setEnabled(enabled.size);
  fields_[kLeft]->setEnabled(enabled.left_top);
  fields_[kTop]->setEnabled(enabled.left_top);
  fields_[kRight]->setEnabled(enabled.right_bottom);
  fields_[kBottom]->setEnabled(enabled.right_bottom);
}

QImage CPageSetupDlg::SampleImage() const {
  QImage image(kSampleWidth + 20, kSampleHeight + 20, QImage::Format_RGB32);
  image.fill(palette().window().color());
  QPainter painter(&image);
  DrawSample(painter, image.rect());
  return image;
}

// Draws the page as large as 150 x 200 pixels allow, the tighter side setting the scale. For
// upright A4, 150/21000 is larger than 200/29700, so the height decides and the page is about 141
// pixels wide. Paper of zero size counts as 1 x 1, which avoids a division by zero.
void CPageSetupDlg::DrawSample(QPainter& painter, const QRect& rect) const {
  const int pw = std::max(placement_.paper_width, 1), ph = std::max(placement_.paper_height, 1);
  // The page at the sample's scale, with its shadow.
  const double scale = std::min(double(kSampleWidth) / pw, double(kSampleHeight) / ph);
  const int w = std::max(static_cast<int>(pw * scale), 1), h = std::max(static_cast<int>(ph * scale), 1);
  const QRect page(rect.left() + (rect.width() - w) / 2, rect.top() + (rect.height() - h) / 2, w, h);
  painter.fillRect(page.translated(3, 3), Qt::darkGray);
  painter.fillRect(page, Qt::white);
  painter.setPen(Qt::black);
  painter.drawRect(page.adjusted(0, 0, -1, -1));
  if (image_) {
    const QRect placed(page.left() + static_cast<int>(placement_.left * scale),
                       page.top() + static_cast<int>(placement_.top * scale),
                       std::max(static_cast<int>(placement_.width * scale), 1),
                       std::max(static_cast<int>(placement_.height * scale), 1));
    if (!picture_.isNull()) painter.drawImage(placed, picture_);
    else painter.fillRect(placed, Qt::gray);
    return;
  }
  const int inch = placement_.us_units ? 1000 : 2540;
  const PageMargins m = margins();
  // Margins that together exceed the paper leave 1 unit instead of a negative area.
  const int across = std::max(pw - m.left - m.right, 1), down = std::max(ph - m.top - m.bottom, 1);
  // The sample's text area is the page inside the margins.
  const QRect inside(page.left() + static_cast<int>(m.left * scale), page.top() + static_cast<int>(m.top * scale),
                     std::max(static_cast<int>(across * scale), 1), std::max(static_cast<int>(down * scale), 1));
  ContactSheetSample sample;
  if (!MakeContactSheetSample(pw, ph, m, inch, inside.width(), inside.height(), &sample)) return;
  for (const PageBox& box : sample.boxes)
    painter.fillRect(QRect(inside.left() + box.x, inside.top() + box.y, box.width, box.height), Qt::gray);
  // x1 lies just past the line's end, while drawLine paints both end points: x0 = 0 and x1 = 10
  // fill pixels 0 to 9.
  for (const SampleLine& line : sample.lines)
    painter.drawLine(inside.left() + line.x0, inside.top() + line.y, inside.left() + line.x1 - 1, inside.top() + line.y);
}

}  // namespace imageeditor
