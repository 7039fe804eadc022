#pragma once
// A label. The window layer draws `text` in the widget's rectangle, in the regular or the bold
// weight.
#include <string>

#include "platform/engine/Registry.h"

namespace th {

class Text : public Component {
public:
    // Where the text sits in its rectangle; stored in `alignment` as an int.
    enum Alignment {
        UpperLeft = 0,
        UpperCenter = 1,
        UpperRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        LowerLeft = 6,
        LowerCenter = 7,
        LowerRight = 8,
    };

    std::string text;
    Color color{0.196f, 0.196f, 0.196f, 1};
    int fontSize = 36;  // canvas units; the canvas scale applies
    int alignment = UpperLeft;
    bool bold = false;  // the bold weight (titles and figures)

    void SetText(std::string t) { text = std::move(t); }

    static void Reflect(Fields<Text>& f) {
        f.field("text", &Text::text);
        f.field("color", &Text::color);
        f.field("fontSize", &Text::fontSize);
        f.field("alignment", &Text::alignment);
        f.field("bold", &Text::bold);
        f.op("SetText", &Text::SetText);
    }
};

}  // namespace th
