// The framework's global values: the active office, the working period and the
// selection parameters that every module reads, plus report-heading variables.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <type_traits>

// Name -> value, names compared without regard to case; the first spelling of a
// name is kept for Names()/Lines(). Reading a missing name gives an invalid
// QVariant (empty text) and adds nothing.
class TnValueList
{
  public:
    // What values["x"] gives on a non-const list: assign to it or read it.
    class Ref
    {
      public:
        Ref &operator=(const QVariant &v)
        {
            FList.SetValue(FName, v);
            return *this;
        }
        Ref &operator=(const Ref &o) { return *this = o.Value(); }
        // Types QVariant does not take implicitly (Decimal, ...).
        template <class T>
        requires(!std::is_convertible_v<T, QVariant>) Ref &operator=(const T &v)
        {
            return *this = QVariant::fromValue(v);
        }
        QVariant Value() const { return FList.Value(FName); }
        operator QVariant() const { return Value(); } // NOLINT(google-explicit-constructor)
        QString toString() const { return FList.Text(FName); }
        int toInt(bool *ok = nullptr) const { return Value().toInt(ok); }
        bool isNull() const { return Value().isNull(); }

      private:
        friend class TnValueList;
        Ref(TnValueList &list, QString name) : FList(list), FName(std::move(name)) {}
        TnValueList &FList;
        QString FName;
    };

    Ref operator[](const QString &name) { return Ref(*this, name); }
    QVariant operator[](const QString &name) const { return Value(name); }

    QVariant Value(const QString &name, const QVariant &def = QVariant()) const;
    QString Text(const QString &name) const; // the value as text, "" when missing
    void SetValue(const QString &name, const QVariant &value);
    bool Contains(const QString &name) const;
    void Remove(const QString &name);
    void Clear();
    int Count() const { return int(FItems.size()); }
    QStringList Names() const; // in order of first setting
    QStringList Lines() const; // "name=value" texts

  private:
    struct Item {
        QString name;
        QVariant value;
    };
    int IndexOf(const QString &name) const;
    QList<Item> FItems;
};

class TnDMDBXDataModel
{
  public:
    // Global values ("gCodigoEscrit", "DataMovFin_MAIORIGUAL", ...).
    TnValueList Values;
    // Variables for report headings ("pNOMEEMPRESA_Pad", ...).
    TnValueList FExternalVar;

    // A report-heading variable, else the global value of that name.
    QVariant ExternalVar(const QString &name) const;
    void SetExternalVar(const QString &name, const QVariant &value) { FExternalVar.SetValue(name, value); }

    void Clear();
};

TnDMDBXDataModel &nDMDBXDataModel();

// The office the user works in (the global value "gCodigoEscrit"); 0 when none is set or it is not a number.
int nCodigoEscritAtivo();
