// The editor window's side of the object search: the search menu's items, the entity table it
// searches and centring the view on a found entity.
#include "editor/app/main/windows/EditorWindow.h"

#include "editor/app/search/EntityCentre.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/core/EntityTables.h"

#include <QAction>
#include <QMenu>
#include <QSlider>

namespace tevra::app {

using namespace tevra::model;

namespace {

// The search's view of the window: the entity table among the open tables by its full name.
class WindowSearchHost : public SearchHost {
public:
    explicit WindowSearchHost(TfrmEdMain& window) : window_(window) {}
    dbf::Table* EntityTable() override
    {
        return window_.Host().FindOpenTable(SchemeTableName(window_.Shape(), std::string()));
    }
    DShape& Document() override { return window_.Shape(); }
    bool CentreEntity(DEntity& entity) override { return window_.CentreEntity(entity); }
    QAction* ContinueItem() override { return window_.menuItem("mnSearchContinue"); }

private:
    TfrmEdMain& window_;
};

QString captionOf(const QAction* item)
{
    return item->text();
}

} // namespace

void TfrmEdMain::connectSearchItems()
{
    searchHost_ = std::make_unique<WindowSearchHost>(*this);
    search_ = std::make_unique<ObjectSearch>(*searchHost_);
    connect(items_["mnSearchNaim"], &QAction::triggered, this,
            [this] { search_->SearchAll(captionOf(items_["mnSearchNaim"]).toStdString()); });
    connect(items_["mnSearchContinue"], &QAction::triggered, this, [this] { search_->Continue(); });
}

void TfrmEdMain::ShowSearchMenu()
{
    QMenu* search = menuByName_["mnSearch"];
    const QList<QAction*> fixed = search->actions();
    // The fixed items are "Все объекты" and a separator; items of an earlier library go.
    for (qsizetype i = 2; i < fixed.size(); ++i) {
        search->removeAction(fixed[i]);
        delete fixed[i];
    }
    if (libraryRead_) {
        AddSearchItems(search, library_, [this](int kind, QAction* item) {
            search_->SearchKind(kind, item->data().toInt(), captionOf(item).toStdString());
        });
    }
    items_["mnSearchSep"]->setVisible(true);
    items_["mnSearch"]->setVisible(true);
    items_["mnSearchContinue"]->setVisible(true);
    menuByName_["mnData"]->menuAction()->setVisible(true);
}

bool TfrmEdMain::CentreEntity(DEntity& entity)
{
    DShape& shape = Shape();
    const WorldPoint centre = EntityCentre(entity);
    shape.ClearSelection();
    frmPaint_->TrackScrolling = false;
    frmPaint_->scbrHorz()->setValue(centre.x);
    frmPaint_->scbrVert()->setValue(-centre.y);
    frmPaint_->TrackScrolling = true;
    frmPaint_->ScrollToTrackBars();
    entity.SetSelected(shape, true);
    if (!entity.vertices().empty()) {
        const PixelPoint at = shape.WorldToScreen(entity.vertices().front());
        entity.editMouseDown(shape, kButtonLeft, kShiftLeftButton, at.x, at.y);
    }
    if (DEntity* caption = entity.caption())
        caption->SetSelected(shape, true);
    frmPaint_->RepaintDocument();
    return true;
}

} // namespace tevra::app
