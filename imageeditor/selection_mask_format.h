// The private clipboard format of a copied selection's mask: the packed
// 8-bit grey image of the copied picture's size, beside the picture. The
// selection's copy writes it; the paste as a new selection and the paste as
// a new image read it.
#pragma once

namespace imageeditor {

constexpr const char* kSelectionMaskFormat = "QRX Selection Mask";

}  // namespace imageeditor
