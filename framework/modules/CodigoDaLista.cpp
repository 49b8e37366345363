#include "framework/modules/CodigoDaLista.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/PowerParam.h"

namespace
{
// The list's column the parameter takes its value from.
QString campoDaLista(const TnpqParamItem &item)
{
    const QString campos = item.ConsultFields().isEmpty() ? item.Dicionario() : item.ConsultFields();
    return campos.section(QLatin1Char(';'), 0, 0).trimmed();
}
} // namespace

std::unique_ptr<TnDMClientDataSet> nCodigoDaLista::CriarLista(const QString &nome)
{
    const TnClassInfo *info = nFindClass(nome);
    if (!info)
        info = nFindClass(QStringLiteral("T") + nome);
    if (!info)
        return nullptr;
    std::unique_ptr<TnComponent> obj = CriarDMNovo(info->name);
    if (!qobject_cast<TnDMClientDataSet *>(obj.get()))
        return nullptr;
    return std::unique_ptr<TnDMClientDataSet>(static_cast<TnDMClientDataSet *>(obj.release()));
}

bool nCodigoDaLista::EhCodigoDaLista(const TnpqParamItem &item)
{
    return !item.Consult().isEmpty() && !item.ConsultMultSelect() &&
           campoDaLista(item).startsWith(QLatin1String("CODIGO"), Qt::CaseInsensitive);
}

nCodigoDaLista::TnProcura nCodigoDaLista::Procurar(const TnpqParamItem &item, const QString &codigo)
{
    TnProcura r;
    const QString procurado = codigo.trimmed();
    if (!EhCodigoDaLista(item) || procurado.isEmpty())
        return r;
    try {
        std::unique_ptr<TnDMClientDataSet> lista = CriarLista(item.Consult());
        if (!lista)
            return r;
        lista->nClientDataSetOpen();
        const TnClientDataSet *ds = lista->nClientDataSet();
        const int chave = ds->FieldIndex(campoDaLista(item));
        if (chave < 0)
            return r;
        int nome = -1;
        for (int c = chave + 1; c < ds->FieldCount() && nome < 0; ++c)
            if (ds->Fields(c)->DataType() == TnFieldType::String)
                nome = c;
        r.lido = true;
        bool numerico = false;
        const qlonglong numero = procurado.toLongLong(&numerico);
        for (int l = 0; l < ds->RecordCount(); ++l) {
            const QString v = nValor::AsString(ds->ValueAt(l, chave)).trimmed();
            bool vNumerico = false;
            const qlonglong n = v.toLongLong(&vNumerico);
            if (numerico && vNumerico ? n == numero : v.compare(procurado, Qt::CaseInsensitive) == 0) {
                r.achado = true;
                if (nome >= 0)
                    r.nome = nValor::AsString(ds->ValueAt(l, nome)).trimmed();
                return r;
            }
        }
    } catch (const EnException &) {
        r = TnProcura();
    }
    return r;
}
