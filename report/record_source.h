#pragma once
// What a report reads its records through: a small read-only cursor over a
// table or query, and an in-memory one for reports built without a database.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <vector>

class IReportRecords {
public:
    virtual ~IReportRecords() = default;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
    virtual int RecordCount() const = 0;
    // The current record's value of the field; invalid when there is no such
    // field or no current record.
    virtual QVariant FieldValue(const QString& field) const = 0;
};

// Records held in memory. A detail source follows its master through Filter,
// asked again at every First.
class TMemoryRecords final : public IReportRecords {
public:
    TMemoryRecords(QStringList fields, std::vector<QVariantList> rows)
        : Fields(std::move(fields)), Rows(std::move(rows)) {}

    QStringList Fields;
    std::vector<QVariantList> Rows;
    std::function<bool(const QVariantList&)> Filter;

    void First() override;
    void Next() override;
    bool Eof() const override { return pos_ >= visible_.size(); }
    int RecordCount() const override;
    QVariant FieldValue(const QString& field) const override;

private:
    std::vector<size_t> visible_;
    size_t pos_ = 0;
};
