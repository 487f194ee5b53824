// A document host that answers the scheme questions of the model from a scheme session (names,
// places, open tables, symbols, caption descriptions): what the editor window's host forwards
// to its session, without a window. Tools and tests give it a fixed view size.
#pragma once

#include "editor/data/library/SymbolLibrary.h"
#include "editor/data/tableset/ConfigTable.h"
#include "editor/exchange/session/SchemeSession.h"
#include "editor/model/editing/FixedViewHost.h"

namespace tevra::exchange {

class SessionHost : public model::FixedViewHost {
public:
    SessionHost(SchemeSession& session, int32_t width, int32_t height) : FixedViewHost(width, height), session_(session)
    {}

    std::string libraryName() const override { return session_.GetLibraryName(); }
    std::string schemeName() const override { return session_.GetSchemeName(); }
    std::string fileName() const override { return session_.FileName; }
    std::string schemeDir() const override { return session_.GetSchemeDir(); }
    std::string templateDir() const override { return session_.GetTemplateDir(); }
    dbf::Table* FindOpenTable(const std::string& fullName) override { return session_.FindOpenTable(fullName); }
    dbf::Table* OpenSchemeTable(const std::string& fullName) override { return session_.OpenSchemeTable(fullName); }
    void CloseSchemeTable(const std::string& fullName) override { session_.CloseSchemeTable(fullName); }
    const storage::SymbolLibrary* symbolLibrary() const override { return session_.Library(); }
    std::string objectNamePrefix(int subtype) const override
    {
        return session_.Library() != nullptr ? session_.Library()->objectNamePrefix(subtype) : std::string();
    }
    std::string constructionNamePrefix(int index) const override
    {
        return session_.Library() != nullptr ? session_.Library()->constructionNamePrefix(index) : std::string();
    }
    const model::DResTextDescription* captionDescription(const model::DEntity& entity) const override
    {
        return session_.CaptionDescriptionFor(entity);
    }
    std::optional<std::string> groundLevelDefault() const override
    {
        return storage::ReadGroundLevelDefault(session_.Cache(), session_.GetCatalogueDir());
    }

private:
    SchemeSession& session_;
};

} // namespace tevra::exchange
