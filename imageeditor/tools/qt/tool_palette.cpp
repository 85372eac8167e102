/*
 * Shows one checkable button per tool and passes the choice on to the tool dispatch. A click and a
 * call from other code both go through SetCurrentTool, which checks the button, tells the dispatch
 * and emits toolChanged if the dispatch reports a change. The dispatch alone holds the current
 * tool; the palette keeps no copy.
 */
#include "imageeditor/tools/qt/tool_palette.h"

#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include "imageeditor/qt/qrx_pictures.h"

namespace imageeditor {

// The size is fixed: an extra entry does not compile, but a missing one would leave a last entry
// with id 0 and a null tooltip.
const ToolButtonInfo kToolButtons[16] = {
    {kToolZoom, "拡大と縮小"},       {kToolPan, "手のひら"},
    {kToolSelect, "選択 ﾂｰﾙ"},       {kToolFreehand, "自由選択"},
    {kToolWand, "自動選択"},         {kToolPicker, "色の選択"},
    {kToolPaintbrush, "ﾌﾞﾗｼ"},       {kToolClone, "ｸﾛｰﾝ ﾌﾞﾗｼ"},
    {kToolReplacer, "ｶﾗｰ消しｺﾞﾑ"},   {kToolRetouch, "ﾚﾀｯﾁ ﾌﾞﾗｼ"},
    {kToolEraser, "消しｺﾞﾑ"},        {kToolAirbrush, "ｴｱﾌﾞﾗｼ"},
    {kToolFill, "塗りつぶし"},       {kToolText, "ﾃｷｽﾄ"},
    {kToolLine, "直線"},             {kToolShape, "ｼｪｲﾌﾟ"},
};

namespace {

// The tool's picture; its first sign where there is none.
QIcon ToolIcon(int id, const QString& tip) {
  const QIcon picture = ButtonPicture(id);
  if (!picture.isNull()) return picture;
  QPixmap face(16, 16);
  face.fill(Qt::transparent);
  QPainter p(&face);
  QFont font = p.font();
  font.setPixelSize(12);
  p.setFont(font);
  // For example, the line tool's "直線" would show "直".
  p.drawText(face.rect(), Qt::AlignCenter, tip.left(1));
  return QIcon(face);
}

}  // namespace

CToolPalette::CToolPalette(ToolDispatch& dispatch, QWidget* parent)
    : QToolBar(QString::fromUtf8("ﾂｰﾙ ﾊﾟﾚｯﾄ"), parent), dispatch_(dispatch) {
  setObjectName(QStringLiteral("ToolPalette"));
  setIconSize(QSize(16, 16));
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  for (const ToolButtonInfo& info : kToolButtons) {
    const QString tip = QString::fromUtf8(info.tooltip);
    QAction* a = addAction(ToolIcon(info.id, tip), tip);
    a->setToolTip(tip);
    // The id travels with the action, and action() finds the button by it.
    a->setData(info.id);
    a->setCheckable(true);
    // setChecked does not emit triggered, so marking the initial tool does not call back into the
    // dispatch.
    a->setChecked(info.id == dispatch_.current_tool());
    group->addAction(a);
    const int id = info.id;
    connect(a, &QAction::triggered, this, [this, id] { SetCurrentTool(id); });
  }
}

QAction* CToolPalette::action(int id) const {
  for (QAction* a : actions())
    if (a->data().toInt() == id) return a;
  return nullptr;
}

void CToolPalette::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }

void CToolPalette::SetCurrentTool(int id) {
  // The button is checked before the dispatch is asked, so it is right even when the tool was
  // current already. An id without a button still reaches the dispatch.
  if (QAction* a = action(id)) a->setChecked(true);
  if (!dispatch_.SetCurrentTool(id)) return;
  emit toolChanged(id);
}

}  // namespace imageeditor
