// The nine pages of the file-format sheet "ﾌｧｲﾙ ﾌｫｰﾏｯﾄの設定" (111): GIF,
// JIF/JPG, PCD, PCX, PNG, RAW, TIF, WMF and WPG. All their options live in
// the section "Format"; the sheet's owner reads them into the pages and
// writes them back after OK (ReadFormatOptions, WriteFormatOptions). The GIF
// and PNG pages preview their transparent colour on the active image.
#pragma once

#include <cstdint>
#include <string>

#include "imageeditor/dib.h"
#include "imageeditor/file_types.h"
#include "imageeditor/settings/property_sheet.h"
#include "platform/settings_store.h"

namespace imageeditor {

enum FormatTemplate : int {
  kFormatSheetTemplate = 111,
  kGifPageTemplate = 112,
  kJpegPageTemplate = 113,
  kPcdPageTemplate = 114,
  kPcxPageTemplate = 115,
  kPngPageTemplate = 116,
  kRawPageTemplate = 117,
  kTifPageTemplate = 118,
  kWmfPageTemplate = 119,
  kWpgPageTemplate = 143,
};

const ui::DialogTemplate& FormatTemplateOf(int template_id);

// The image document a transparency page previews on.
class TransparencyPreviewTarget {
 public:
  virtual ~TransparencyPreviewTarget() = default;
  virtual HDIB& image() = 0;
  // The transparent index the file gave (-1 none).
  virtual int transparent_index() const = 0;
  // A job is working on the image: it must not be replaced now.
  virtual bool busy() const = 0;
  // The cached image state and every view follow the image.
  virtual void ImageReplaced() = 0;
};

// The GIF and PNG pages: transparency mode 0 keep the file's, 1 none,
// 2 the background colour, 3 the index given (0-255).
class CTransparencyPage : public CPropertyPage {
 public:
  enum : int { kKeep = 1076, kNone = 1077, kBackground = 1078, kIndex = 1083, kIndexEdit = 1070,
               kIndexSpin = 1260, kPreview = 1227 };
  explicit CTransparencyPage(int template_id);
  int mode = -1;
  unsigned index = 0;
  // Given by the sheet's owner: the active image and the colours.
  TransparencyPreviewTarget* target = nullptr;
  const DrawColours* colours = nullptr;

  bool can_preview() const;
  bool preview_shown() const { return shown_; }
  void OnSetActive() override;
  bool OnKillActive() override;
  void OnSheetCancel() override;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
  void OnCommand(int id) override;

 private:
  void Preview();
  void Restore();
  void EnableIndex();
  HDIB saved_;
  bool shown_ = false;
};

class CFormatPropertyPage1 : public CTransparencyPage {
 public:
  CFormatPropertyPage1() : CTransparencyPage(kGifPageTemplate) {}
};

class CFormatPropertyPage2 : public CPropertyPage {
 public:
  enum : int { kDpi = 1070, kCompression = 1005 };
  CFormatPropertyPage2();
  int dpi = 1, compression = 1;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
};

class CFormatPropertyPage3 : public CPropertyPage {
 public:
  CFormatPropertyPage3();
  int load_size = -1;  // 0-4 the size, 5 ask at every load

 protected:
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

// One DPI field (PCX, TIF, WPG).
class CDpiPage : public CPropertyPage {
 public:
  enum : int { kDpi = 1070 };
  explicit CDpiPage(int template_id);
  int dpi = 1;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
};

class CFormatPropertyPage4 : public CDpiPage {
 public:
  CFormatPropertyPage4() : CDpiPage(kPcxPageTemplate) {}
};

class CFormatPropertyPage5 : public CTransparencyPage {
 public:
  CFormatPropertyPage5() : CTransparencyPage(kPngPageTemplate) {}
};

class CFormatPropertyPage6 : public CPropertyPage {
 public:
  enum : int { kHeaderSize = 1070, kFlip = 1003, kPlanar = 1006 };
  CFormatPropertyPage6();
  int header_size = 0, flip = 0, colour_order = 0, planar = 0;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

class CFormatPropertyPage7 : public CDpiPage {
 public:
  CFormatPropertyPage7() : CDpiPage(kTifPageTemplate) {}
};

class CFormatPropertyPage8 : public CPropertyPage {
 public:
  enum : int { kWidth = 1070, kHeight = 1005 };
  CFormatPropertyPage8();
  int prompt = -1;  // 0 ask at every opening, 1 the file's header
  int width = 1, height = 1;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

class CFormatPropertyPage9 : public CDpiPage {
 public:
  CFormatPropertyPage9() : CDpiPage(kWpgPageTemplate) {}
};

class CFormatPropertySheet : public CPropertySheet {
 public:
  CFormatPropertySheet();
  CFormatPropertyPage1 gif;
  CFormatPropertyPage2 jpeg;
  CFormatPropertyPage3 pcd;
  CFormatPropertyPage4 pcx;
  CFormatPropertyPage5 png;
  CFormatPropertyPage6 raw;
  CFormatPropertyPage7 tif;
  CFormatPropertyPage8 wmf;
  CFormatPropertyPage9 wpg;
};

void ReadFormatOptions(const platform::Profile& profile, CFormatPropertySheet& sheet);
void WriteFormatOptions(platform::Profile& profile, const CFormatPropertySheet& sheet);

}  // namespace imageeditor
