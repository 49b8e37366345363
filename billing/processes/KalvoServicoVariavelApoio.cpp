// What the variable-service tools share: panel parameters, active office, quotes, code-list conditions.
#include "billing/processes/KalvoServicoVariavelApoio.h"

#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/data/Fields.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/Action.h"

namespace KalvoServicoVariavelApoio
{

TnpqParamDef ParamCliente(const QString &alias, int posicao, bool varios, bool requerido, const QString &caption)
{
    return nParamComum::ParamLista(alias, caption, posicao, requerido, L("CODIGOCLIENTE"), L("KalvoDCCliente"), varios);
}

TnpqParamDef ParamServico(const QString &alias, int posicao, bool varios, bool requerido, const QString &caption)
{
    return nParamComum::ParamLista(alias, caption, posicao, requerido, L("CODIGOSERVICOESCRIT"),
                                   L("KalvoDCServicoEscrit"), varios);
}

void Acao(TnActionList &list, int host, const QString &classe, const QString &categoria, const QString &caption,
          int index, bool separador)
{
    // Hosts other than 7 get no entry at all.
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, classe, categoria, caption, index);
    a->SetSeparador(separador);
    a->SetVerificaSelecao(TnDMPowerParam::PegarVerificaSelecao());
}

int EscritorioAtivo()
{
    return nCodigoEscritAtivo();
}

// The caller joins the answer to its SQL and must do so in the same order as the values in
// `params`, since the question marks are matched by position.
QString Filtro(const QString &coluna, const QString &texto, QVariantList &params)
{
    // A blank text adds neither condition nor value, so the query runs unfiltered.
    if (texto.trimmed().isEmpty())
        return QString();
    const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(coluna, texto);
    params << c.params;
    return L(" and ") + c.sql;
}

// For 15/03/2024, type 2 gives 01/03/2024, type 7 gives 01/01/2024 and any other type 15/03/2024.
QDate DataCotacao(int tipo, const QDate &data)
{
    if (tipo == 2)
        return QDate(data.year(), data.month(), 1);
    if (tipo == 7)
        return QDate(data.year(), 1, 1);
    return data;
}

int TipoCotacao(int moeda)
{
    const QVariant tipo = nDMSQLDataSet::PegarValorCampo(L("MOEDA"), L("TIPOCOTACAO"), L("CODIGOMOEDA = ?"), {moeda});
    // DataCotacao treats this 0 like any unlisted type and keeps the date itself.
    return nValor::IsNull(tipo) ? 0 : nValor::AsInteger(tipo, L("TIPOCOTACAO"));
}

std::optional<Decimal> Cotacao(int moeda, const QDate &dia)
{
    const QVariant v = nDMSQLDataSet::PegarValorCampo(L("COTACAO"), L("VALORCOTACAO"),
                                                      L("CODIGOMOEDA = ? and DATACOTACAO = ?"), {moeda, dia});
    // No row for that exact day gives no value, which keeps a missing quote apart from a stored
    // quote of zero. There is no search for an earlier day.
    if (nValor::IsNull(v))
        return std::nullopt;
    return nValor::AsDecimal(v, L("VALORCOTACAO"));
}

QString SemCotacao(int moeda, const QDate &dia)
{
    return L("Não existe valor da cotação da moeda %1 no dia %2").arg(moeda).arg(dia.toString(L("dd/MM/yyyy")));
}

QString FormatarValor(const Decimal &valor)
{
    const QString t = valor.Abs().ToString(2);
    const qsizetype ponto = t.indexOf(QLatin1Char('.'));
    QString inteiro = t.left(ponto);
    // Points go in from the right: "1234567" gets one at 4, then at 1, giving "1.234.567".
    // Stopping at 0 keeps "100" from becoming ".100".
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    // The sign is added last, because the grouping above works on the digits of the absolute
    // value.
    return (valor.Sign() < 0 ? L("-") : QString()) + inteiro + QLatin1Char(',') + t.mid(ponto + 1);
}

} // namespace KalvoServicoVariavelApoio
