// What the fragment tests share: a heat-network window with real tables and a history, a body
// written from the scheme's selection (what a fragment file or the clipboard holds), and a dump
// of every vertex, key point, angle and text height of a document for exact comparisons.
#pragma once

#include "editor/model/testsupport/HistoryTestSupport.h"
#include "editor/model/testsupport/NetworkDrawing.h"
#include "editor/model/testsupport/NetworkScheme.h"

#include "editor/model/document/Layer.h"
#include "editor/model/fragments/InsertedFragment.h"
#include "editor/model/history/FragmentHistory.h"
#include "editor/model/objects/Object.h"
#include "editor/model/selection/ChosenShape.h"
#include "editor/model/document/SelectedShape.h"
#include "editor/model/texts/Text.h"
#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"
#include "tools/testsupport/ReadWholeFile.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace tevra::model::testing {

class FragmentHost : public NetworkHost {
public:
    THistoryList* history() override { return &list; }
    void setChanged(bool on) override { changed = on; }
    void invalidateRect(const PixelRect& rect) override { invalidated.push_back(rect); }
    RecordingOwner owner;
    THistoryList list{owner};
    bool changed = false;
    std::vector<PixelRect> invalidated; // the rectangles the window was asked to paint again
};

// The body of a chosen part of the scheme: the selected entities with what belongs to them.
inline std::string ChosenBody(DShape& shape, const std::string& name)
{
    std::unique_ptr<DChosenShape> chosen = shape.CreateChosenShape(name);
    tevra::ByteWriter out;
    chosen->saveToStream(out);
    return out.bytes();
}

// Every vertex and key point of every entity of the document (and of the own shapes of its
// inserted fragments), the objects' and texts' angles and the texts' heights, in list order.
// Key points can be left out: a fragment's own shape is moved without them (they follow the
// vertices when it is merged), while a shape read from a stream builds them from its vertices.
inline void DumpGeometry(const DShape& shape, std::ostringstream& out, bool keyPoints = true)
{
    for (int number = 0; number < kLayerCount; ++number)
        for (const DEntity* entity : shape.layer(number).entities()) {
            if (!entity)
                continue;
            out << number << ":" << entity->entityId() << " v";
            for (const WorldPoint& p : entity->vertices())
                out << " " << p.x << "," << p.y;
            if (keyPoints) {
                out << " k";
                for (const auto& keyPoint : entity->keyPoints())
                    out << " " << keyPoint->position->x << "," << keyPoint->position->y;
            }
            if (auto* object = dynamic_cast<const DObject*>(entity))
                out << " a" << object->angle();
            if (auto* text = dynamic_cast<const DText*>(entity))
                out << " t" << text->textParams().angle << "/" << text->textParams().height;
            out << "\n";
            if (entity->kind() == kKindInsertedFragment)
                if (DMovingShape* own = InsertedFragmentShape(const_cast<DEntity&>(*entity)))
                    DumpGeometry(*own, out, keyPoints);
        }
}

inline std::string Geometry(const DShape& shape, bool keyPoints = true)
{
    std::ostringstream out;
    DumpGeometry(shape, out, keyPoints);
    return out.str();
}

// The bytes of every table file of a directory, by file name.
inline std::map<std::string, std::string> TableFiles(const std::filesystem::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".dbf")
            continue;
        files[entry.path().filename().string()] = tevra::testing::readWholeFile(entry.path());
    }
    return files;
}

} // namespace tevra::model::testing
