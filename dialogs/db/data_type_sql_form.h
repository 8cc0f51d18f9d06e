#pragma once
// The "Data Types in SQL" editor: the SQL word written for each data type of
// the table designer. A word that is no plain type word is refused on OK.

#include <QtWidgets/QDialog>

class QPushButton;
class QTreeWidget;

class TDataTypeSQLForm final : public QDialog {
    Q_OBJECT
public:
    TDataTypeSQLForm(const QStringList& types, const QStringList& sqls, const QStringList& defaults, QWidget* parent = nullptr);
    void SetDefaultClick();
    void OKClick();
    QStringList Words() const;

    QTreeWidget* List = nullptr;
    QPushButton *DefaultButton = nullptr, *OKButton = nullptr, *CancelButton = nullptr;

private:
    QStringList defaults_;
};

// DataTypes, SQLs and DefaultValues hold one line per type; true on OK with
// Values the edited words, one per line.
bool SetDataTypeSQL(const QString& dataTypes, const QString& sqls, const QString& defaultValues, QString& values);
