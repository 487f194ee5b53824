// Valve states after a DOS conversion on real scheme tables: each valve takes its section's
// supply and return states, "Закрыта" where the section marks no valve.
#include "DosGrfWriter.h"

#include "editor/exchange/dos/DosSchemeImport.h"
#include "editor/exchange/dos/DosValveStates.h"

#include "editor/data/tables/RecordOperations.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/Shape.h"
#include "editor/model/testsupport/NetworkScheme.h"
#include "editor/model/fragments/StandardEntityFactory.h"
#include "platform/codepage/CodePage.h"
#include "tevra/dbf/table.h"

#include <gtest/gtest.h>

namespace tevra::dos {
namespace {

using namespace tevra::model;
using namespace tevra::dos::testing;

std::string oem(const std::string& utf8)
{
    return fromUtf8(CodePage::Oem866, utf8);
}

TEST(DosValveStates, ValvesTakeTheStatesOfTheirSections)
{
    model::testing::registerObjectClasses();
    RegisterPipeClass(StandardEntityFactory());
    model::testing::NetworkHost host;
    host.library = "HEAT.CML";
    host.createNetworkTables();

    GrfFile f;
    f.objects = {grfObject(34, 1, 0, 0, 0, 0, 0, 1), grfObject(36, 2, 4, 0, 0, 0, 0, 2)};
    f.links = {grfLink(18, 1, 2, 4, 1), grfLink(18, 1, 2, 4, 2, {{0, 0}, {2, 2}, {4, 0}})};
    auto shape = BuildDosScheme(host, model::testing::testScreen(), builtInShapeColors(0), ReadDosGrf(writeGrf(f)));
    shape->RenewEntityIDs();
    shape->WriteAllRecords(false);

    dbf::Table& uch = host.table("uch");
    dbf::Table& zad = host.table("zad");
    std::vector<DEntity*> pipes;
    for (DEntity* e : shape->layer(kLayerPipes).entities())
        if (e != nullptr)
            pipes.push_back(e);
    ASSERT_EQ(pipes.size(), 2u);
    // The first section: a supply valve open, no return valve. The second: no supply valve (its
    // state field says open all the same), a return valve open.
    const struct {
        const char* fNal;
        const char* fPolog;
        const char* bNal;
        const char* bPolog;
    } sections[] = {{"Да", "Открыта", "Нет", "Открыта"}, {"Нет", "Открыта", "Да", "Открыта"}};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(pipes[i]->SeekRecord(*shape, &uch));
        EXPECT_TRUE((storage::SetFieldText(uch, "F_NAL", oem(sections[i].fNal))).ok());
        EXPECT_TRUE((storage::SetFieldText(uch, "F_POLOG", oem(sections[i].fPolog))).ok());
        EXPECT_TRUE((storage::SetFieldText(uch, "B_NAL", oem(sections[i].bNal))).ok());
        EXPECT_TRUE((storage::SetFieldText(uch, "B_POLOG", oem(sections[i].bPolog))).ok());
        uch.unlock();
    }
    // A stale record the import must not keep.
    EXPECT_EQ(zad.append_blank(), tevra::dbf::ErrorCode::Ok);
    zad.unlock();

    SetDosValveStates(*shape);

    const struct {
        const char* supply;
        const char* ret;
    } expected[] = {{"Открыта", "Закрыта"}, {"Закрыта", "Открыта"}};
    int live = 0;
    for (tevra::dbf::ErrorCode moved = zad.top(); moved == tevra::dbf::ErrorCode::Ok && !zad.eof(); moved = zad.skip())
        if (!zad.deleted())
            ++live;
    EXPECT_EQ(live, 2) << "one record per valve, nothing else";
    for (size_t i = 0; i < 2; ++i) {
        const auto objects = pipes[i]->inLineObjects();
        ASSERT_EQ(objects.size(), 1u);
        ASSERT_TRUE(objects[0]->SeekRecord(*shape, &zad));
        EXPECT_EQ(storage::TrimmedField(zad, "F_POLOG"), oem(expected[i].supply)) << "section " << i;
        EXPECT_EQ(storage::TrimmedField(zad, "B_POLOG"), oem(expected[i].ret)) << "section " << i;
    }
    shape.reset();
    model::testing::registerTestEntities();
}

} // namespace
} // namespace tevra::dos
