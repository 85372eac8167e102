#include "housecheck/qt/main_form.h"

#include <QtGui/QFocusEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "housecheck/qt/score_text.h"
#include "platform/user_services.h"
#include "platform/qt/screen_fit.h"

using housecheck::Choice;
using housecheck::FormId;
using housecheck::QuestionGroup;

namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Grid headers name the two columns on a second line, over the buttons.
QString ColumnHeaderText(const QuestionGroup& group) {
  QString header = Utf8(group.column_header);
  const qsizetype split = header.indexOf(QStringLiteral("良い"));
  if (split > 0) header.insert(split, QLatin1Char('\n'));
  return header;
}

// Return on a focused button presses it, as Space does and as it does in a
// dialog: the form is a plain window, where a button takes only Space unless
// it is made to take Return as well.
QPushButton* Button(const QString& caption, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(true);
  return button;
}

// Tab enters a group at its chosen button, the one the arrow keys move on
// from; the others leave the tab chain. Without this every button of a
// group is a tab stop until one of them has had the focus, and Tab lands on
// the group's first choice, whichever is chosen.
void TabToTheChosenButton(QButtonGroup* buttons) {
  for (QAbstractButton* button : buttons->buttons()) {
    const Qt::FocusPolicy policy = button->focusPolicy();
    button->setFocusPolicy(button->isChecked() ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                               : Qt::FocusPolicy(policy & ~Qt::TabFocus));
  }
}

// The version link is one tab stop with its link focused: a label with a
// link takes the focus first itself, showing nothing and deaf to Return,
// and its link only at the next Tab.
class LinkLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLabel::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
      QLabel::focusNextPrevChild(event->reason() == Qt::TabFocusReason);
  }
  // Tab leaves the link at once, in either direction.
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

}  // namespace

MainForm::MainForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("我が家の簡易耐震診断（在来木造２階建て以下専用）Ver1.25"));
  setFont(housecheck::FormFont());
  QPalette green = palette();
  green.setColor(QPalette::Window, QColor(192, 255, 192));
  setPalette(green);
  setAutoFillBackground(true);

  // The form's content scrolls only on a screen too small for it (with the
  // window's frame): a scaled laptop screen.
  auto* window_layout = new QVBoxLayout(this);
  window_layout->setContentsMargins(0, 0, 0, 0);
  auto* content = new QWidget(this);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(12, 10, 12, 8);
  layout->setSpacing(8);

  // The top: evaluation, result, clear, notes and exit.
  auto* top = new QGridLayout;
  top->setHorizontalSpacing(8);
  top->setVerticalSpacing(2);
  auto* lead = new QLabel(QStringLiteral("超簡易６項目チェック→"), this);
  QFont lead_font = lead->font();
  lead_font.setBold(true);
  lead->setFont(lead_font);
  auto* result_caption = new QLabel(QStringLiteral("４項目結果算出"), this);
  auto* evaluate = Button(QStringLiteral("総合計算"), QStringLiteral("Command1"), this);
  auto* clear = Button(QStringLiteral("消去"), QStringLiteral("Command2"), this);
  auto* finish = Button(QStringLiteral("終了"), QStringLiteral("Command3"), this);
  auto* notes = Button(QStringLiteral("使用上の注意"), QStringLiteral("Command10"), this);

  result_ = new QLabel(this);
  result_->setObjectName(QStringLiteral("Label1"));
  result_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  result_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont result_font;
  result_font.setFamilies({QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPAMincho"),
                           QStringLiteral("IPAPMincho")});
  result_font.setStyleHint(QFont::Serif);
  result_font.setPointSize(12);
  result_font.setBold(true);
  result_->setFont(result_font);
  QPalette red_on_white = result_->palette();
  red_on_white.setColor(QPalette::WindowText, QColor(255, 0, 0));
  red_on_white.setColor(QPalette::Window, Qt::white);
  result_->setPalette(red_on_white);
  result_->setAutoFillBackground(true);
  result_->setTextFormat(Qt::PlainText);
  // Room for the longest score text, 15 significant digits after "0.0".
  const QString longest = QStringLiteral("0.0000000000000000");
  result_->setMinimumWidth(result_->fontMetrics().horizontalAdvance(longest) + 12);
  result_->setMinimumHeight(evaluate->sizeHint().height());

  top->addWidget(result_caption, 0, 2, Qt::AlignLeft | Qt::AlignBottom);
  top->addWidget(lead, 1, 0);
  top->addWidget(evaluate, 1, 1);
  top->addWidget(result_, 1, 2);
  top->addWidget(clear, 1, 3);
  top->setColumnStretch(4, 1);
  top->addWidget(notes, 1, 5);
  top->addWidget(finish, 1, 6);
  layout->addLayout(top);

  // The six groups, 1-3 on the left and 4-6 on the right.
  auto* columns = new QHBoxLayout;
  columns->setSpacing(10);
  for (int half = 0; half < 2; ++half) {
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    // The frames of the shorter column grow so that both columns end level.
    for (int group = half * 3; group < half * 3 + 3; ++group) column->addWidget(BuildGroup(group));
    columns->addLayout(column, 1);
  }
  layout->addLayout(columns, 1);

  auto* about = new LinkLabel(QStringLiteral("<a href=\"about\">バージョン情報</a>"), this);
  about->setObjectName(QStringLiteral("Label2"));
  about->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  about->setToolTip(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  QFont small = about->font();
  small.setPointSize(small.pointSize() - 1);
  about->setFont(small);
  layout->addWidget(about, 0, Qt::AlignRight);
  auto* scroll = new platform::FittingScrollArea(
      content, [this] { return platform::RoomForWindow(this); }, this);
  scroll->viewport()->setAutoFillBackground(false);
  // Not a tab stop of its own: it has nothing to show the focus on, and
  // Tab to a control out of sight scrolls it into view.
  scroll->setFocusPolicy(Qt::NoFocus);
  window_layout->addWidget(scroll);

  connect(evaluate, &QPushButton::clicked, this, &MainForm::Evaluate);
  connect(clear, &QPushButton::clicked, this, &MainForm::ClearResult);
  connect(finish, &QPushButton::clicked, this, &MainForm::EndProgram);
  connect(notes, &QPushButton::clicked, this, [this] { forms_.Show(FormId::kUsageNotes); });
  connect(about, &QLabel::linkActivated, this, [this] { forms_.Show(FormId::kAbout); });
}

MainForm::~MainForm() = default;

QWidget* MainForm::BuildGroup(int group_index) {
  const QuestionGroup& group = housecheck::QuestionGroups()[group_index];
  auto* frame = new QGroupBox(Utf8(group.caption), this);
  frame->setObjectName(QStringLiteral("Frame%1").arg(group_index + 1));
  auto* grid = new QGridLayout(frame);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  grid->setContentsMargins(8, 4, 8, 6);

  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  auto* help = Button(QStringLiteral("Help %1").arg(group_index + 1),
                      QStringLiteral("Command%1").arg(group_index + 4), frame);
  connect(help, &QPushButton::clicked, this,
          [this, group_index] { forms_.Show(housecheck::HelpFormOfGroup(group_index)); });
  head->addWidget(help);
  head->addWidget(new QLabel(Utf8(group.question), frame));
  head->addStretch();
  grid->addLayout(head, 0, 0, Qt::AlignBottom);

  auto* buttons = new QButtonGroup(frame);
  buttons->setExclusive(true);
  groups_[group_index] = buttons;
  if (group.IsGrid()) {
    auto* header = new QLabel(ColumnHeaderText(group), frame);
    header->setAlignment(Qt::AlignCenter);
    grid->addWidget(header, 0, 1, 1, 2, Qt::AlignCenter);
    const int column_width = header->sizeHint().width() / 2 + 2;
    grid->setColumnMinimumWidth(1, column_width);
    grid->setColumnMinimumWidth(2, column_width);
  }
  int row = 0;
  for (int i = 0; i < static_cast<int>(group.choices.size()); ++i) {
    const Choice& choice = group.choices[i];
    QRadioButton* radio;
    if (group.IsGrid()) {
      // One row per choice text, one button per column.
      if (choice.column == 0) {
        ++row;
        grid->addWidget(new QLabel(Utf8(choice.text), frame), row, 0);
      }
      radio = new QRadioButton(frame);
      radio->setAccessibleName(Utf8(choice.text) + QLatin1Char(' ') +
                               QString::number(choice.column + 1));
      grid->addWidget(radio, row, 1 + choice.column, Qt::AlignCenter);
    } else {
      radio = new QRadioButton(Utf8(choice.text), frame);
      grid->addWidget(radio, ++row, 0, 1, 3);
    }
    radio->setObjectName(Utf8(choice.button));
    buttons->addButton(radio, i);
    if (i == group.initial_choice) radio->setChecked(true);
  }
  TabToTheChosenButton(buttons);
  connect(buttons, &QButtonGroup::idToggled, this, [buttons](int, bool checked) {
    if (checked) TabToTheChosenButton(buttons);
  });
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(row + 1, 1);  // a taller frame keeps its rows at the top
  return frame;
}

housecheck::Selection MainForm::CurrentSelection() const {
  housecheck::Selection selection;
  for (int group = 0; group < housecheck::kGroupCount; ++group)
    selection[group] = groups_[group]->checkedId();  // -1 when none is checked
  return selection;
}

void MainForm::Evaluate() {
  const double score = housecheck::Score(CurrentSelection());
  result_->setText(housecheck::ScoreText(score));
  const housecheck::VerdictBand& band = housecheck::BandForScore(score);
  for (int i = 0; i < band.beeps; ++i) platform::UserServices().Beep(platform::kBeepDefault);
  forms_.Show(housecheck::VerdictForm(band.verdict));
}

void MainForm::ClearResult() { result_->setText(Utf8(housecheck::kClearedResultText)); }

void MainForm::EndProgram() {
  forms_.CloseAll();
  close();
}
