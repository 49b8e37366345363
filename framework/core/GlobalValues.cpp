// The framework's global values.
#include "framework/core/GlobalValues.h"

#include "framework/core/Decimal.h"

int TnValueList::IndexOf(const QString &name) const
{
    const QString n = name.trimmed();
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TnValueList::Value(const QString &name, const QVariant &def) const
{
    const int i = IndexOf(name);
    return i < 0 ? def : FItems[i].value;
}

QString TnValueList::Text(const QString &name) const
{
    const QVariant v = Value(name);
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().ToString();
    return v.toString();
}

// Names and texts are copied into storage of their own: a literal set by a
// module library would otherwise point into the library after it unloads.
static QString ownCopy(const QString &s)
{
    return QString(s.constData(), s.size());
}

void TnValueList::SetValue(const QString &name, const QVariant &value)
{
    const QVariant v = value.metaType() == QMetaType::fromType<QString>() ? QVariant(ownCopy(value.toString())) : value;
    const int i = IndexOf(name);
    if (i >= 0)
        FItems[i].value = v;
    else
        FItems.append(Item{ownCopy(name.trimmed()), v});
}

bool TnValueList::Contains(const QString &name) const
{
    return IndexOf(name) >= 0;
}

void TnValueList::Remove(const QString &name)
{
    const int i = IndexOf(name);
    if (i >= 0)
        FItems.removeAt(i);
}

void TnValueList::Clear()
{
    FItems.clear();
}

QStringList TnValueList::Names() const
{
    QStringList out;
    for (const Item &it : FItems)
        out.append(it.name);
    return out;
}

QStringList TnValueList::Lines() const
{
    QStringList out;
    for (const Item &it : FItems)
        out.append(it.name + QLatin1Char('=') + Text(it.name));
    return out;
}

QVariant TnDMDBXDataModel::ExternalVar(const QString &name) const
{
    return FExternalVar.Contains(name) ? FExternalVar.Value(name) : Values.Value(name);
}

void TnDMDBXDataModel::Clear()
{
    Values.Clear();
    FExternalVar.Clear();
}

TnDMDBXDataModel &nDMDBXDataModel()
{
    static TnDMDBXDataModel *model = new TnDMDBXDataModel;
    return *model;
}

int nCodigoEscritAtivo()
{
    bool ok = false;
    const int codigo = nDMDBXDataModel().Values.Text(QStringLiteral("gCodigoEscrit")).trimmed().toInt(&ok);
    return ok ? codigo : 0;
}
