#pragma once
// The pages of the data kinds under test: a SQLite file with two small
// tables reached through the project connection "Shop", and recording data
// set and grid dialogs that answer from their settings.

#include "model/db_connection.h"
#include "model/general_form.h"
#include "model/kinds/database.h"
#include "model/kinds/grid_navigator.h"
#include "model/services.h"
#include "tests/property_grid/kind_page_fixture.h"

#include <functional>
#include <optional>

// Records which data dialog was opened; each reports a change only when told
// how to make one.
class TRecordingDataDialogs final : public IPropertyDialogs {
public:
    bool EditDBConnections() override {
        opened << QStringLiteral("connections");
        return false;
    }
    bool EditTableFields(TZxObject& o) override { return run(QStringLiteral("lookup fields"), lookupFields, o); }
    bool EditTableCalFields(TZxObject& o) override { return run(QStringLiteral("calculated fields"), calFields, o); }
    bool EditSQLParams(TZxObject& o) override { return run(QStringLiteral("parameters"), params, o); }
    bool EditFieldFormats(TZxObject& o) override { return run(QStringLiteral("formats"), formats, o); }
    bool EditDBGridColumns(TZxDBGridBlock& grid, bool web) override {
        opened << (web ? QStringLiteral("web grid columns") : QStringLiteral("grid columns"));
        if (!columns) return false;
        grid.Columns = *columns;
        return true;
    }
    bool EditDBGridOptions(uint16_t& value) override {
        opened << QStringLiteral("grid options");
        if (!options) return false;
        value = *options;
        return true;
    }

    using TChange = std::function<void(TZxObject&)>;
    TChange lookupFields, calFields, params, formats;
    std::optional<std::vector<TDBGridColumn>> columns;
    std::optional<uint16_t> options;
    QStringList opened;

private:
    bool run(const QString& name, const TChange& change, TZxObject& o) {
        opened << name;
        if (!change) return false;
        change(o);
        return true;
    }
};

class DataPagesTest : public KindPageTest {
protected:
    void SetUp() override {
        KindPageTest::SetUp();
        auto dialogs = std::make_unique<TRecordingDataDialogs>();
        data = dialogs.get();
        SetPropertyDialogs(std::move(dialogs));
    }
    void TearDown() override {
        // the page's data sets let go of the connection before it goes
        if (main) main->ZentrixForm().CloseDataSets();
        for (auto& c : GeneralForm->DBConnections) c->DoClose();
        GeneralForm->DBConnections.clear();
        SetPropertyDialogs(nullptr);
        KindPageTest::TearDown();
    }
    // After the project is made (a new project lets go of every connection):
    // the connection "Shop" (closed) to a file with the tables Items (Id,
    // Name, KindId; three rows) and Kinds (Id, Title; two rows).
    TZxDBConnection& AddShop() {
        return AddShopFile(QStringLiteral("shop.db"),
                           {"CREATE TABLE Items (Id INTEGER, Name TEXT, KindId INTEGER)",
                            "INSERT INTO Items VALUES (1, 'Pen', 1), (2, 'Ink', 2), (3, 'Pad', 1)",
                            "CREATE TABLE Kinds (Id INTEGER, Title TEXT)",
                            "INSERT INTO Kinds VALUES (1, 'Tool'), (2, 'Supply')"});
    }
    static TZxDataSetBlock& DataSetOf(TZxObject& object) { return BlockOf<TZxDataSetBlock>(object); }
    void Type(const QString& key, const QString& text) { Rows().Type(RowOf(key), text); }
    QStringList ListOf(const QString& key) { return Rows().PickListOf(RowOf(key)); }

    TRecordingDataDialogs* data = nullptr;
};
