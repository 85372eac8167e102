// Every dialog class the sources of QRX declare and the windows the walks
// open, with how a user reaches each: the top menu whose walk opens it
// (its item, or a "..." button of a dialog the item opens), or, for one no
// walk opens, how it is reached instead (the rows of journeys/dialog_rows.h).
#pragma once

#include "journeys/dialog_rows.h"

namespace imageeditor {

// The ways of the rows that qrx_dialog_reach_fit_journey_test.cpp opens,
// one start each: every row with one of them is opened there.
inline constexpr char kReachedOnASelection[] =
    "opened after a selection (編集 > 選択範囲 > すべてを選択), then its item";
// Two rows carry this text, CDitherKDlg and CDitherXDlg, though the journey chooses three items:
// the 32000 and the 64000 colour items both bring CDitherKDlg, and the map of opened classes keeps
// one entry for it. These rows are checked before the same journey selects the whole picture, so
// an item moved behind that step would come too late to count for them.
inline constexpr char kReachedOnAFullColourPicture[] =
    "opened on a full-colour picture (the walk reduces its colours before it comes to the item)";
// One text covers three gestures, so its rows are checked only after the last of them, with the
// opened classes gathered in one map on the way. Six openings satisfy five rows: four fill styles,
// of which the two that ask for an origin share CGradientOriginDlg, then CRangeSelectDlg and
// CDrawTextDlg.
inline constexpr char kReachedWithATool[] =
    "opened with a tool chosen on the palette (the fill tool's options, a double click on the palette, a click on the picture)";
// Here rows and menu items pair off, five of each. The two sort pages do not carry this text,
// since they are never the modal window themselves: CSortPropertySheet is, and its tabs are gone
// through with it.
inline constexpr char kReachedInTheBrowser[] =
    "opened in the browser on a folder of pictures, a thumbnail chosen, then its item";
// Three rows, one for each file the journey writes. The format settings sheet that it goes through
// first is answered without being recorded as opened, which costs nothing because that sheet's own
// row names a menu.
inline constexpr char kReachedOpeningAFile[] =
    "opened by ﾌｧｲﾙ > 開く on a file of its kind (PCD and WMF once their format pages say to ask each time)";
// Only CBatchProgressDlg has this way; the dialog that starts the conversion has a menu row. The
// journey enters the class in its map by hand, as it waits for this window by its enabled OK
// button and not through the helper that opens and records the others.
inline constexpr char kReachedByABatchConversion[] =
    "opened by ﾌｧｲﾙ > 一括変換 on a folder of pictures, checked once the conversion has finished";

// Each row sets exactly one of its last two fields: the menu, or the way that stands in for it.
// The reach journey skips rows with a menu and compares the way by its characters, so a row
// belongs to a start only if it uses that start's constant or the very same text; "the base of
// other dialogs" matches none and asks for no opening. For kReachedOnASelection it finds six rows,
// met by seven items because two bring CShadowDlg. A class name must be spelled as the running
// dialog reports it, and a way left without rows fails the journey too.
inline constexpr journeys::DialogRow kQrxDialogRows[] = {
    {"CAboutBoxDlg", "ﾍﾙﾌﾟ", nullptr},
    {"CAddBorderDlg", "ｲﾒｰｼﾞ", nullptr},
    {"CAddNoiseDlg", "ｲﾒｰｼﾞ", nullptr},
    {"CAdjustDlg", "ｶﾗｰ", nullptr},
    {"CArithmeticDlg", "ｲﾒｰｼﾞ", nullptr},
    {"CBatchDlg", "ﾌｧｲﾙ", nullptr},
    {"CBatchProgressDlg", nullptr, kReachedByABatchConversion},
    {"CBrowserDlg", "ｲﾒｰｼﾞ", nullptr},
    {"CButtonizeDlg", "ｲﾒｰｼﾞ", nullptr},
    {"CCanvasSizeDlg", "ｲﾒｰｼﾞ", nullptr},
    {"CCaptureSettingsDlg", "ｷｬﾌﾟﾁｬ", nullptr},
    {"CChiselDlg", nullptr, kReachedOnASelection},
    {"CCombineChannelsDlg", "ｲﾒｰｼﾞ", nullptr},
    {"CCustomFilterDlg", "ｲﾒｰｼﾞ", nullptr},
    {"CCustomFilterPropertiesDlg", "ｲﾒｰｼﾞ", nullptr},
    {"CDefinePatternDlg", nullptr, kReachedWithATool},
    {"CDither2Dlg", "ｶﾗｰ", nullptr},
    {"CDitherKDlg", nullptr, kReachedOnAFullColourPicture},
    {"CDitherPaletteDlg", "ｶﾗｰ", nullptr},
    {"CDitherXDlg", nullptr, kReachedOnAFullColourPicture},
    {"CDpiPage", nullptr, "the base of other dialogs"},
    {"CDrawTextDlg", nullptr, kReachedWithATool},
    {"CFeatherDlg", nullptr, kReachedOnASelection},
    {"CFileInfoDlg", nullptr, kReachedInTheBrowser},
    {"CFileOpenDlg", "ﾌｧｲﾙ", nullptr},
    {"CFileSaveAsDlg", "ﾌｧｲﾙ", nullptr},
    {"CFindFileDlg", nullptr, kReachedInTheBrowser},
    {"CFormatPropertyPage1", nullptr, "a page of its sheet, checked with the sheet where the sheet opens"},
    {"CFormatPropertyPage2", nullptr, "a page of its sheet, checked with the sheet where the sheet opens"},
    {"CFormatPropertyPage3", nullptr, "a page of its sheet, checked with the sheet where the sheet opens"},
    {"CFormatPropertyPage4", nullptr, "a page of its sheet, checked with the sheet where the sheet opens"},
    {"CFormatPropertyPage5", nullptr, "a page of its sheet, checked with the sheet where the sheet opens"},
    {"CFormatPropertyPage6", nullptr, "a page of its sheet, checked with the sheet where the sheet opens"},
    {"CFormatPropertyPage7", nullptr, "a page of its sheet, checked with the sheet where the sheet opens"},
    {"CFormatPropertyPage8", nullptr, "a page of its sheet, checked with the sheet where the sheet opens"},
    {"CFormatPropertyPage9", nullptr, "a page of its sheet, checked with the sheet where the sheet opens"},
    {"CFormatPropertySheet", "ﾌｧｲﾙ", nullptr},
    {"CGammaDlg", "ｶﾗｰ", nullptr},
    {"CGradientDirectionDlg", nullptr, kReachedWithATool},
    {"CGradientOriginDlg", nullptr, kReachedWithATool},
    {"CImageInfoDlg", "表示", nullptr},
    {"CImageRotateDlg", "ｲﾒｰｼﾞ", nullptr},
    {"CLoadPalDlg", "ｶﾗｰ", nullptr},
    {"CMaskFromImageDlg", nullptr, kReachedOnASelection},
    {"CMetafileSizeDlg", nullptr, kReachedOpeningAFile},
    {"CMosaicDlg", "ｲﾒｰｼﾞ", nullptr},
    {"CMotionBlurDlg", "ｲﾒｰｼﾞ", nullptr},
    {"CNewImageDlg", "ﾌｧｲﾙ", nullptr},
    {"CPageSetupDlg", "ﾌｧｲﾙ", nullptr},
    {"CPaletteEditDlg", "ｶﾗｰ", nullptr},
    {"CPcdSizeDlg", nullptr, kReachedOpeningAFile},
    {"CPerspectiveDlg", "ｲﾒｰｼﾞ", nullptr},
    {"CPreferences", "ﾌｧｲﾙ", nullptr},
    {"CPreferencesPage1", nullptr, "a page of its sheet, checked with the sheet where the sheet opens"},
    {"CPreferencesPage2", nullptr, "a page of its sheet, checked with the sheet where the sheet opens"},
    {"CPreferencesPage3", nullptr, "a page of its sheet, checked with the sheet where the sheet opens"},
    {"CPreferencesPage4", nullptr, "a page of its sheet, checked with the sheet where the sheet opens"},
    {"CPreferencesPage5", nullptr, "a page of its sheet, checked with the sheet where the sheet opens"},
    {"CPreferencesPage6", nullptr, "a page of its sheet, checked with the sheet where the sheet opens"},
    {"CPreviewDlg", nullptr, "the base of other dialogs"},
    {"CPrimarySortPage", nullptr, "a page of its sheet, checked with the sheet where the sheet opens"},
    {"CPropertyPage", nullptr, "the base of other dialogs"},
    {"CPropertySheet", nullptr, "the base of other dialogs"},
    {"CRangeSelectDlg", nullptr, kReachedWithATool},
    {"CRawOptionsDlg", nullptr, kReachedOpeningAFile},
    {"CReductionDlg", nullptr, "the base of other dialogs"},
    {"CRenameDlg", nullptr, kReachedInTheBrowser},
    {"CResizeDlg", "ｲﾒｰｼﾞ", nullptr},
    {"CSavePalDlg", "ｶﾗｰ", nullptr},
    {"CSecondarySortPage", nullptr, "a page of its sheet, checked with the sheet where the sheet opens"},
    {"CSelectCriteriaDlg", nullptr, kReachedInTheBrowser},
    {"CSelectionOpacityDlg", nullptr, kReachedOnASelection},
    {"CShadowDlg", nullptr, kReachedOnASelection},
    {"CSkewDlg", "ｲﾒｰｼﾞ", nullptr},
    {"CSortPropertySheet", nullptr, kReachedInTheBrowser},
    {"CTipOfTheDayDlg", "ﾍﾙﾌﾟ", nullptr},
    {"CToolBarDialog", "表示", nullptr},
    {"CTransparencyPage", nullptr, "the base of other dialogs"},
    {"CTransparentColorDlg", nullptr, kReachedOnASelection},
    {"CUnsharpMaskDlg", "ｲﾒｰｼﾞ", nullptr},
    {"CWarpDlg", "ｲﾒｰｼﾞ", nullptr},
    {"CWindDlg", "ｲﾒｰｼﾞ", nullptr},
    {"DialogWithHelp", nullptr, "the base of other dialogs"},
};

}  // namespace imageeditor
