#pragma once
// The inspector's page of one object kind under test: a table of the rows a
// page should show, and a fixture that places an object of a kind on a new
// project's page, works its rows by key and, for the data kinds, makes the
// project a connection to a small database.

#include "model/db_connection.h"
#include "model/general_form.h"
#include "platform/graphics.h"
#include "tests/property_grid/property_pane_fixture.h"
#include "tests/support/sqlite_connection.h"

#include <QtGui/QImage>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <initializer_list>
#include <memory>
#include <vector>

// One row a page should show: its key, how its cell is edited (each test file
// names the styles it tells apart) and, for a pick list, its words.
struct TExpectedRow {
    QString key;
    QString style;
    QStringList words = {};
};

inline const QStringList kBool = {"False", "True"};

// How a row's cell is edited: "typed", "number" (typed, applied when left),
// "pick", "button", "typed+button". Pages whose rows need finer or other
// styles classify them in their own test file.
inline QString editStyleOf(const TPropertyRow& row) {
    if (row.Validate && row.EditStyle == TEditStyle::Plain) return QStringLiteral("number");
    if (row.EditStyle == TEditStyle::Ellipsis) return row.ReadOnly ? QStringLiteral("button") : QStringLiteral("typed+button");
    if (row.EditStyle == TEditStyle::PickList && row.ReadOnly) return QStringLiteral("pick");
    return QStringLiteral("typed");
}

// rows followed by the rows of each group in turn.
inline std::vector<TExpectedRow> joined(std::vector<TExpectedRow> rows,
                                    std::initializer_list<const std::vector<TExpectedRow>*> groups) {
    for (const auto* group : groups) rows.insert(rows.end(), group->begin(), group->end());
    return rows;
}

// A small red bitmap.
inline TPicture somePicture() {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    TPicture picture;
    picture.SetGraphic(std::shared_ptr<const TGraphic>(GraphicFromImage(TGraphicClass::Bitmap, image)));
    return picture;
}

class KindPageTest : public InspectorTest {
protected:
    // A new project of that kind with one object of kind on its page, selected.
    TZxObject& Place(TObjectType kind, bool web = false) {
        NewKind(web, apstScript);
        SelectPage();
        TZxObject& object = AddObject(kind);
        Select(object);
        return object;
    }
    // Selects the page and then object again, so its page is built anew.
    void Reselect(TZxObject& object) {
        Select(*main->ZentrixForm().PanelObject);
        Select(object);
    }
    template <typename B> static B& BlockOf(TZxObject& object) { return static_cast<B&>(*object.Properties); }
    void Pick(const QString& key, const QString& word) { Rows().Choose(RowOf(key), word); }
    bool Press(const QString& key) { return Rows().Press(RowOf(key)); }
    // Checks the page's first rows against rows, in order: key, edit style
    // and offered words. The name's style is not checked (its typing is
    // checked when it is left), nor that of the row unstyled.
    void ExpectLeadingRows(const std::vector<TExpectedRow>& rows, const QString& unstyled = {}) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const int n = int(i) + 1;
            SCOPED_TRACE(testing::Message() << "row " << n);
            const TPropertyRow& row = Rows().Row(n);
            EXPECT_EQ(row.Key, rows[i].key);
            if (n > 1 && rows[i].key != unstyled) {
                EXPECT_EQ(editStyleOf(row), rows[i].style);
            }
            EXPECT_EQ(row.PickList, rows[i].words);
        }
    }
    // The project's connection "Shop" (closed) to a new SQLite file of the
    // test's folder, made by running sql.
    TZxDBConnection& AddShopFile(const QString& fileName, std::initializer_list<const char*> sql) {
        const QString file = Path(fileName);
        MakeSqliteFile(file, sql);
        return AddSqliteConnection(QStringLiteral("Shop"), file);
    }
    // Whether the edited page is marked changed; ClearChanged takes the mark off.
    bool Changed() { return main->ZentrixForm().DataChanged; }
    void ClearChanged() { main->SetEditChanged(false); }
};
