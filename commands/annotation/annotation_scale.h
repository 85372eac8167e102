// Paper and drawing lengths of the annotation commands (dimensions,
// leaders, arrows and the dimension attribute change). A length flagged as
// an output size is given on paper and becomes a drawing length by
// division by the drawing scale; any other length is multiplied by the
// drawing's writing-scale factor, the factor its annotation texts are
// sized by. Measured lengths go back the opposite way; angles are never
// scaled.
#pragma once

namespace document {
class COrvaneDoc;
}

namespace commands::annotation {

// The drawing's writing-scale factor (1.0 in a new drawing).
double WritingScaleFactor(const document::COrvaneDoc& doc);

// A setting in drawing units: on paper (divided by the drawing scale) or
// scaled by the writing-scale factor.
double ToDrawingLength(const document::COrvaneDoc& doc, double value, bool on_paper);
// A length measured in the drawing, back in the units of the setting.
double FromDrawingLength(const document::COrvaneDoc& doc, double length, bool on_paper);

}  // namespace commands::annotation
