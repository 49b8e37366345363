/*
 * Checks codes typed in process parameters against the register list each parameter names, and
 * finds the name that goes with a code. Procurar and Ausentes share one path: lerLista creates the
 * list by class name, narrows it by the panel's other parameters and opens it, and linhaDoCodigo
 * then searches the rows in memory. A list that cannot be read counts as no answer, not as a
 * missing code, so Checar lets the value pass in that case. Checar is the step that turns missing
 * codes into an error on the parameter.
 */
#include "framework/modules/CodigoDaLista.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Registry.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/FilterInterval.h"
#include "framework/modules/DMClientDataSet.h"
#include "framework/modules/PowerParam.h"

#include <QRegularExpression>

namespace
{
// Splits the declared fields into trimmed, non-empty parts: the first is the key column, the later
// ones narrow the list. Without ConsultFields the dictionary name serves as the key column.
QStringList partes(const TnpqParamItem &item)
{
    const QString campos = item.ConsultFields().isEmpty() ? item.Dicionario() : item.ConsultFields();
    QStringList out;
    for (const QString &c : campos.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty())
            out << c.trimmed();
    return out;
}

// The list's column the parameter takes its value from.
QString campoDaLista(const TnpqParamItem &item)
{
    // value(0) gives an empty string when there are no parts, where indexing an empty list would
    // be invalid.
    return partes(item).value(0);
}

// The one code a text holds, or nothing for an empty text or several codes.
QString umCodigo(const QString &texto)
{
    // A comma, semicolon, hyphen or space marks the text as more than one code: "12" comes back as
    // it is, "1;3-5" comes back empty. The caller has to look at the text again to tell this from
    // nothing typed.
    static const QRegularExpression varios(QStringLiteral("[,;\\-\\s]"));
    const QString t = texto.trimmed();
    return t.contains(varios) ? QString() : t;
}

// Two numbers compare by value, so "007" finds 7; anything else compares as text without regard to
// case. Only valor is trimmed here, so procurado must arrive trimmed.
bool mesmoCodigo(const QString &valor, const QString &procurado)
{
    bool a = false, b = false;
    const qlonglong n = valor.trimmed().toLongLong(&a), m = procurado.toLongLong(&b);
    return a && b ? n == m : valor.trimmed().compare(procurado, Qt::CaseInsensitive) == 0;
}

// The parameter's list, narrowed and read; nullptr when it cannot be read.
std::unique_ptr<TnDMClientDataSet> lerLista(const TnpqParamItem &item, int &chave)
{
    try {
        std::unique_ptr<TnDMClientDataSet> lista = nCodigoDaLista::CriarLista(item.Consult());
        if (!lista)
            return nullptr;
        // Narrowing comes before the opening, so the first read already carries the filter and the
        // list is not read twice.
        nCodigoDaLista::Estreitar(*lista, item);
        lista->nClientDataSetOpen();
        chave = lista->nClientDataSet()->FieldIndex(campoDaLista(item));
        // A list without the key column is treated like one that cannot be read, since no row of
        // it could be compared.
        return chave < 0 ? nullptr : std::move(lista);
    } catch (const EnException &) {
        return nullptr;
    }
}

int linhaDoCodigo(const TnClientDataSet &ds, int chave, const QString &codigo)
{
    for (int l = 0; l < ds.RecordCount(); ++l)
        if (mesmoCodigo(nValor::AsString(ds.ValueAt(l, chave)), codigo))
            return l;
    return -1;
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
    // The type is checked while obj still owns the object, so a class of another kind is destroyed
    // on return. Ownership is released only once the cast is known to hold.
    if (!qobject_cast<TnDMClientDataSet *>(obj.get()))
        return nullptr;
    return std::unique_ptr<TnDMClientDataSet>(static_cast<TnDMClientDataSet *>(obj.release()));
}

bool nCodigoDaLista::EhCodigoDaLista(const TnpqParamItem &item)
{
    return !item.Consult().isEmpty() && !item.ConsultMultSelect() &&
           campoDaLista(item).startsWith(QLatin1String("CODIGO"), Qt::CaseInsensitive);
}

void nCodigoDaLista::Estreitar(TnDMClientDataSet &lista, const TnpqParamItem &item)
{
    // The column name is joined into the SQL text, so only a plain identifier is accepted; the
    // codes themselves travel as bound parameters.
    static const QRegularExpression nomeColuna(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList condicoes;
    QVariantList valores;
    const QStringList p = partes(item);
    // Starts at 1 because part 0 is the key column. "CODIGOEMPRESA=pCodigoEmpresa" gives the
    // column and the parameter's alias; a part without "=" has no alias and is skipped.
    for (int i = 1; i < p.size(); ++i) {
        const QString coluna = p[i].section(QLatin1Char('='), 0, 0).trimmed();
        const QString alias = p[i].section(QLatin1Char('='), 1).trimmed();
        if (!nomeColuna.match(coluna).hasMatch() || alias.isEmpty())
            continue;
        // A number stands for itself (the purpose of the transactions listed); a name is a parameter.
        const bool fixo = alias.at(0).isDigit();
        const TnpqParamItem *outro = !fixo && item.Panel() ? item.Panel()->ParamUnCheck(alias) : nullptr;
        if (!fixo && !outro)
            continue;
        const QString codigo = fixo ? alias : umCodigo(outro->GetAsString());
        if (codigo.isEmpty()) {
            // Codes and ranges typed beside ("1;3-5"): the rows of any of them; a text that is not codes and
            // ranges leaves the list whole (the run refuses it).
            const QString varios = fixo ? QString() : outro->GetAsString().trimmed();
            if (varios.isEmpty())
                continue;
            try {
                // The condition is complete before either list grows, so text that FilterInterval
                // refuses leaves the conditions and their values in step.
                const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(coluna, varios);
                condicoes << c.sql;
                valores += c.params;
            } catch (const EnException &) {
            }
            continue;
        }
        bool numero = false;
        const qlonglong n = codigo.toLongLong(&numero);
        condicoes << coluna + QStringLiteral(" = ?");
        valores << (numero ? QVariant(n) : QVariant(codigo));
    }
    // Called even with no conditions, which removes the filter of an earlier call. It must stay
    // first in the test: it stores the filter, and its result tells whether an open list has to be
    // read again. A closed list stays closed.
    if (lista.SetFiltroExtra(condicoes.join(QStringLiteral(" and ")), valores) && lista.nClientDataSet()->Active())
        lista.nClientDataSetOpen();
}

nCodigoDaLista::TnProcura nCodigoDaLista::Procurar(const TnpqParamItem &item, const QString &codigo)
{
    TnProcura r;
    const QString procurado = codigo.trimmed();
    if (!EhCodigoDaLista(item) || procurado.isEmpty())
        return r;
    int chave = -1;
    const std::unique_ptr<TnDMClientDataSet> lista = lerLista(item, chave);
    if (!lista)
        return r;
    const TnClientDataSet *ds = lista->nClientDataSet();
    r.lido = true;
    const int l = linhaDoCodigo(*ds, chave, procurado);
    r.achado = l >= 0;
    if (!r.achado)
        return r;
    // Only columns to the right of the key are looked at, and the first of type String gives the
    // name. If there is none, achado is true and nome stays empty.
    for (int c = chave + 1; c < ds->FieldCount(); ++c)
        if (ds->Fields(c)->DataType() == TnFieldType::String) {
            r.nome = nValor::AsString(ds->ValueAt(l, c)).trimmed();
            break;
        }
    return r;
}

QStringList nCodigoDaLista::Ausentes(const TnpqParamItem &item)
{
    const QString valor = item.GetAsString().trimmed();
    const bool varios = item.ConsultMultSelect();
    // EhCodigoDaLista is not used here because it turns down parameters that take several codes,
    // which this method also handles.
    if (valor.isEmpty() || item.Consult().isEmpty() ||
        !campoDaLista(item).startsWith(QLatin1String("CODIGO"), Qt::CaseInsensitive))
        return {};
    QStringList codigos;
    if (varios) {
        // Text that is not codes and ranges is the run's to refuse, in its own words.
        try {
            // The returned condition is dropped; the call only finds out whether the text can be
            // parsed.
            Nutilinclusao::FilterInterval(campoDaLista(item), valor);
        } catch (const EnException &) {
            return {};
        }
        for (const QString &parte : valor.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts))
            if (!parte.contains(QLatin1Char('-')) && !parte.trimmed().isEmpty())
                codigos << parte.trimmed();
    } else {
        codigos << valor;
    }
    // With nothing but ranges, such as "5-9", no single code is left to look up and the list is
    // not opened.
    if (codigos.isEmpty())
        return {};
    int chave = -1;
    const std::unique_ptr<TnDMClientDataSet> lista = lerLista(item, chave);
    if (!lista)
        return {};
    QStringList faltam;
    for (const QString &c : std::as_const(codigos))
        if (linhaDoCodigo(*lista->nClientDataSet(), chave, c) < 0)
            faltam << c;
    return faltam;
}

void nCodigoDaLista::Checar(const TnpqPowerParam &panel, const QString &alias)
{
    const TnpqParamItem &item = panel.Param(alias);
    // A parameter the user cannot see or change is not checked, whatever value it holds.
    if (item.Oculto() || !item.Visible() || !item.Enabled())
        return;
    const QStringList faltam = Ausentes(item);
    if (!faltam.isEmpty())
        throw EnField(item.Alias(), TextoNaoCadastrado(faltam.join(QStringLiteral(", ")), item.Rotulo()));
}

QString nCodigoDaLista::TextoNaoCadastrado(const QString &codigo, const QString &rotulo)
{
    // Both texts go in with one arg call, so a "%2" inside the typed code is not taken for a
    // placeholder.
    return QStringLiteral("O código %1 informado em \"%2\" não está cadastrado.").arg(codigo, rotulo);
}
