// The inserted fragment (kind 11, layer 12): a part of another scheme (a fragment file), the
// entities of an imported drawing, or, as DCopiedFragment, the clipboard's contents. It first
// follows the mouse as the scheme's creation entity, its frame and outline drawn in XOR; a
// double click or Enter drops it (the pasted fragment is merged at once), the right button
// cancels it. Dropped, it is an entity of the scheme that moves, turns and resizes like a
// proportional construction, is stored with the scheme (its source name and its own shape's
// body nested in its record) and is finally merged into the scheme's layers.
#pragma once

#include "editor/model/fragments/Fragment.h"
#include "editor/model/fragments/InsertedShape.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tevra {
class ByteReader;
class ByteWriter;
} // namespace tevra

namespace tevra::model {

class EntityFactory;

class DInsertedFragment : public DFragment {
public:
    DInsertedFragment();
    // Settles which merged entities the scheme owns, then lets go of the own shape.
    ~DInsertedFragment() override;

    // The message of an insertion whose source holds no entities (%s: the source name), and the
    // caption of its box.
    static constexpr const char* kEmptyFragmentText = "Вставка невозможна.\r\nСхема <%s> не содержит объектов";
    static constexpr const char* kInsertCaption = "Вставить фрагмент";

    // A fragment read from a scheme body in the stream (a fragment file's body), made the
    // scheme's creation entity and drawn following the mouse. The source name is the fragment
    // file's full name (ANSI); its tables are copied from at the merge. An empty body shows the
    // message above and throws SilentAbort; nothing is inserted. The converter reads a body of an
    // older file version (none: the current one).
    static DInsertedFragment* CreateFromFragment(const std::string& sourceName, DShape& scheme, tevra::ByteReader& in,
                                                 IConverter* converter = nullptr);
    // A fragment taking over every entity of an imported shape (no source name, no tables to copy
    // from), made the creation entity and drawn.
    static DInsertedFragment* CreateFromShape(DShape& scheme, std::unique_ptr<DShape> source);

    // The layer choice of a double click on a dropped fragment: one flag per layer of the own
    // shape, none when cancelled. The editor window installs its dialog; without one every layer
    // is merged.
    using LayerChoice = std::function<std::optional<std::vector<bool>>(DShape& scheme, DShape& ownShape)>;
    static LayerChoice ShowInsertFragmentDialog;

    uint8_t kind() const override { return kKindInsertedFragment; }
    DMovingShape* ownShape() const override { return own_.get(); }
    const std::string& SourceName() const { return sourceName_; }
    // The drop point while following the mouse; none afterwards.
    std::optional<WorldPoint> dropPoint() const;

    // --- following the mouse ----------------------------------------------------------------
    void createMouseMove(DShape& shape, int shift, int x, int y) override;
    void createMouseDown(DShape& shape, int button, int shift, int x, int y) override;
    void createMouseUp(DShape& /*shape*/, int /*button*/, int /*shift*/, int /*x*/, int /*y*/) override {}
    void createKeyDown(DShape& shape, int key, int shift) override;
    // The frame at the drop point: corners, diagonals and centre lines in not-XOR mode.
    void drawXorOutline(DShape& shape, Canvas& canvas) override;
    // Drops the fragment at the drop point: it moves there with its own shape and joins layer 12
    // as a recorded creation, selected.
    virtual void Commit(DShape& scheme);

    // --- a dropped fragment -----------------------------------------------------------------
    void drawBody(DShape& shape, Canvas& canvas) override;
    void editMouseDown(DShape& shape, int button, int shift, int x, int y) override;
    void editKeyDown(DShape& shape, int key, int shift) override;
    void reindex(EntityDocument& document) override;
    // The scheme's window paints the rectangle again (a frame resize of the fragment).
    void InvalidateRect(DShape& shape, const PixelRect& rect) override;

    // --- storage ----------------------------------------------------------------------------
    void createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in) override;
    void saveToStream(tevra::ByteWriter& out) const override;

    // Takes the own shape (one reference) and starts following the mouse in the scheme.
    void beginInsertion(DShape& scheme, DInsertedShape* own, std::string sourceName);

protected:
    // Moves the frame and the own shape to the drop point; the own shape is indexed anew.
    void moveToDropPoint(DShape& scheme);
    // Erases the outline on the scheme's canvas when it is shown.
    void eraseOutline(DShape& scheme);
    // Gives back the fragment's reference to its own shape without handing the merged entities
    // over (a paste's merge record owns the shape and its lists).
    void releaseOwnShape() { own_.reset(); }

private:
    // The frame round the own shape (captions left out): new identifier, kind 11, red pen,
    // green fill.
    void BuildFrame(DShape& scheme);
    // The layer choice, then the merge of the chosen layers.
    void mergeByChoice(DShape& scheme);

    std::string sourceName_;
    ShapeReference<DMovingShape> own_;
    std::optional<WorldPoint> drop_;
    WorldPoint frameOrigin_;
};

// The pasted fragment: merged into the scheme as soon as it is dropped.
class DCopiedFragment : public DInsertedFragment {
public:
    // The clipboard's body read as a fragment whose tables are those of the source path.
    static DCopiedFragment* CreateFromFragment(const std::string& sourceName, DShape& scheme, tevra::ByteReader& in);
    void Commit(DShape& scheme) override;
};

// True while a pasted fragment is being merged (shared by every window).
extern bool PastingFragment;

// Registers kind 11 in an entity factory (the standard factory has it from the start).
void RegisterFragmentClasses(EntityFactory& factory);

} // namespace tevra::model
