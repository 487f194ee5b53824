// DText (kind 8): a free text of one or more lines placed at its vertex by one of nine anchor
// positions, turned by its own angle and drawn with its own font.
#pragma once

#include "editor/model/core/Canvas.h"
#include "editor/model/core/Entity.h"
#include "editor/model/texts/TextLayout.h"
#include "editor/model/document/TextParams.h"

namespace tevra::model {

class DText : public DEntity {
public:
    uint8_t kind() const override { return kKindText; }
    void init(DShape& shape) override;

    // A new text (new EntityID) with the given parameters.
    void createText(DShape& shape, DEntityParams params, DTextParams text);
    // A text keeping the EntityID of the params, measured on the document's canvas.
    void createTextFromParams(DShape& shape, const DEntityParams& params, DTextParams text);
    void createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in) override;
    void saveToStream(tevra::ByteWriter& out) const override;

    void calcBounds() override;
    void calcScreenBounds(const DShape& shape) override;
    void drawBody(DShape& shape, Canvas& canvas) override;
    void drawSelectionMarks(DShape& shape, Canvas& canvas) override;
    bool hitTest(const EntityDocument& document, WorldPoint point) const override;
    void sizeChanged(DShape& shape) override;
    // --- editing with the select tool: handed to the document's text tool (TextEditTool.h) ---
    // A left double click opens the text dialog on the text; a left press moves it (turns it in
    // rotate mode); a right press during the drag cancels; the release records the move or turn.
    void editMouseDown(DShape& shape, int button, int shift, int x, int y) override;
    void editMouseMove(DShape& shape, int shift, int x, int y) override;
    void editMouseUp(DShape& shape, int button, int shift, int x, int y) override;
    void dragTo(DShape& shape, Canvas& canvas, int32_t x, int32_t y) override;
    void endDrag(DShape& shape) override;

    // The line from a caption's owner to the frame placed at the position; nothing for a text.
    virtual void drawLeader(DShape& /*shape*/, Canvas& /*canvas*/, WorldPoint /*position*/) {}

    // Selects the text's font (and its pen colour as the text colour) into the canvas and
    // answers the font it replaced, which RestoreFont puts back.
    FontState SelectFont(const DShape& shape, Canvas& canvas) const;
    static void RestoreFont(Canvas& canvas, const FontState& replaced) { canvas.font = replaced; }
    // Selects the font, lays out the frame, restores the font.
    void MeasureText(const DShape& shape, Canvas& canvas);
    // The layout with the font already on the canvas.
    void MeasureWithCurrentFont(const Canvas& canvas) { layout_ = LayOutText(text_, canvas); }

    // True when the text's height at the document's scale is more than 3 pixels.
    bool visibleAt(const DShape& shape) const;

    DTextParams& textParams() { return text_; }
    const DTextParams& textParams() const { return text_; }
    const DTextLayout& layout() const { return layout_; }
    PixelPoint screenVertex(const DShape& shape) const;
    // The frame corners on screen.
    std::array<PixelPoint, 4> screenFrame(const DShape& shape) const;

protected:
    // The canvas texts are measured on when no drawing is going on: the host's paint canvas, or
    // one that measures a fixed-pitch font.
    static Canvas& measuringCanvas(const DShape& shape);
    // Writes the lines; under every line of a caption a stroke.
    void writeLines(const DShape& shape, Canvas& canvas, bool underlineEachLine) const;
    // The frame with the selection brush in not-XOR mode.
    void fillFrameMarks(DShape& shape, Canvas& canvas) const;

private:
    DTextParams text_;
    DTextLayout layout_;
};

} // namespace tevra::model
