// ISS withholding exceptions: the exception, its base treatment per office service and its link to contracts.
#include "billing/model/KalvoDMExcecaoISS.h"

#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/nfse/SistemaNFSe.h"

namespace
{

// clang-format off
// NORMALRETIDO holds the chosen kinds of ISS ("1" normal, "2" withheld) in the
// check-list form: the values joined by ";" ("1", "2" or "1;2").
TnTableDeclarer gExcecaoISS([] {
    // The three characters of NORMALRETIDO are just enough for "1;2"; a further kind would need a
    // wider column. The two minimum-value columns are mandatory but default to 0.
    return TnTableDef(L("EXCECAOISS"))
        .SmallInt(L("CODIGOEXCECAOISS"), true)
        .String(L("DESCREXCECAOISS"), 50, true)
        .Char(L("SIGLAESTADO"), 2, true)
        .SmallInt(L("CODIGOMUNIC"), true)
        .Integer(L("CODIGOIMPOSTO"), true)
        .SmallInt(L("VARIACAOIMPOSTO"), true)
        .Numeric(L("ALIQISS"), 18, 2, true)
        .String(L("NORMALRETIDO"), 3, true)
        .SmallInt(L("CFGVALORMINIMOISSRETIDO"), true).Default(L("0"))
        .Numeric(L("VALORMINIMOISSRETIDO"), 18, 2, true).Default(L("0"))
        .String(L("CODIGOMUNICIPAL"), 15)
        .String(L("CODIGOATIVFEDERAL"), 9)
        .Key({L("CODIGOEXCECAOISS")});
});

// BASEISS: 1 the service's value adds to the base, -1 subtracts from it, 0 leaves it out.
TnTableDeclarer gExcecaoISSServicoEscrit([] {
    // The key allows one base treatment per service within an exception.
    return TnTableDef(L("EXCECAOISSSERVICOESCRIT"))
        .SmallInt(L("CODIGOEXCECAOISS"), true)
        .SmallInt(L("CODIGOSERVICOESCRIT"), true)
        .SmallInt(L("BASEISS"), true)
        .Key({L("CODIGOEXCECAOISS"), L("CODIGOSERVICOESCRIT")});
});

TnTableDeclarer gServicoContratoExcecaoISS([] {
    // A client of an office may be linked to several ISS exceptions, but to the same one only
    // once.
    return TnTableDef(L("SERVICOCONTRATOEXCECAOISS"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOCLIENTE"), true)
        .SmallInt(L("CODIGOEXCECAOISS"), true)
        .Key({L("CODIGOESCRIT"), L("CODIGOCLIENTE"), L("CODIGOEXCECAOISS")});
});
// clang-format on

} // namespace

// ---------------------------------------------------------------- withheld ISS and the office's receipt items

namespace KalvoExcecao
{

// Compares whole items of the list, not a substring: "2" and "1;2" answer true, "1" and an empty
// text answer false.
bool Retido(const QString &normalRetido)
{
    for (const QString &v : normalRetido.split(u';', Qt::SkipEmptyParts))
        if (v.trimmed() == u"2")
            return true;
    return false;
}

// Answers the captions of the missing items, ready to be quoted by MensagemIssRetido; an empty
// list means the configuration is complete.
QStringList FaltasIssRetido(int conta, int historico, TnDMConexao &con)
{
    QStringList faltas;
    // The receipt names the account by its description in the chart: a code the chart lacks is no account.
    const bool temPlano = TnSchema::Instance().Find(L("FPRCONTA")) != nullptr;
    // The chart is consulted only when its table is declared in the schema; without it, any
    // positive account code is accepted. A code of zero or less is missing in both cases and costs
    // no query.
    if (conta <= 0 ||
        (temPlano && !nDMSQLDataSet::PegarTemRegistro(L("FPRCONTA"), L("CODIGOCONTA = ?"), {conta}, &con)))
        faltas << L("Plano Receita / Despesa ISS Recebimentos");
    if (historico == 0)
        faltas << L("Histórico ISS Recebimentos");
    return faltas;
}

QStringList FaltasIssRetidoEscritorio(int codigoEscrit, TnDMConexao &con)
{
    // Asking for two columns yields a list of two values, in the order of the column names:
    // account first, history second.
    const QVariantList cfg = nDMSQLDataSet::PegarValorCampo(L("CFGESCRITORIO"), L("CODIGOCONTAISS, CODIGOHISTISS"),
                                                            L("CODIGOESCRIT = ?"), {codigoEscrit}, &con)
                                 .toList();
    const auto inteiro = [&cfg](int i) {
        // An office with no configuration row does not give two values, so both items become 0 and
        // both are reported missing. A null or non-numeric value also becomes 0.
        return cfg.size() == 2 && !nValor::IsNull(cfg[i]) ? nValor::AsString(cfg[i]).trimmed().toInt() : 0;
    };
    return FaltasIssRetido(inteiro(0), inteiro(1), con);
}

bool EscritorioRetemIss(int codigoEscrit, TnDMConexao &con)
{
    // The kinds are stored as a joined list, so the query only gathers the distinct texts and
    // Retido interprets each one. The first that withholds settles the answer.
    auto q = Nutildb::AbrirSQL(L("select distinct E.NORMALRETIDO from SERVICOCONTRATOEXCECAOISS S join EXCECAOISS E "
                                 "on E.CODIGOEXCECAOISS = S.CODIGOEXCECAOISS where S.CODIGOESCRIT = ?"),
                               {codigoEscrit}, &con);
    for (q->First(); !q->Eof(); q->Next())
        if (Retido(q->Fields(0)->AsString()))
            return true;
    return false;
}

// Callers pass at least one missing item. With two, the names are joined as "A" e "B" and the
// closing request becomes plural; with one, it stays singular.
QString MensagemIssRetido(const QString &motivo, int codigoEscrit, const QStringList &faltas)
{
    QStringList aspas;
    for (const QString &f : faltas)
        aspas << u'"' + f + u'"';
    return L("%1: o recebimento de uma nota com ISS retido pede %2 na configuração do escritório %3. %4 em "
             "Configurações > Configuração Escritório.")
        .arg(motivo, aspas.join(L(" e ")))
        .arg(codigoEscrit)
        .arg(faltas.size() > 1 ? L("Informe-os") : L("Informe-o"));
}

} // namespace KalvoExcecao

// ---------------------------------------------------------------- exception

TnRecursoDM TKalvoDMExcecaoISS::Recurso()
{
    TnRecursoDM r = KalvoExcecao::RecursoExcecao(KalvoExcecao::ISS());
    // Applies to the exception's own menu entry, which RecursoExcecao has just added.
    r.DefAdic.Menus.last().separador = true;
    r.Campo(L("DESCREXCECAOISS")).Label(L("Descrição Exceção ISS"));
    r.Campo(L("SIGLAESTADO"))
        .Dicionario(L("SIGLAESTADO"))
        .Label(L("Estado"))
        .Lookup(L("TnMobDCEstado"), L("SIGLAESTADO"), L("NOMEESTADO"));
    // A municipality code is looked up together with its state, so both fields form the link.
    r.Campo(L("CODIGOMUNIC"))
        .Dicionario(L("CODIGOMUNIC"))
        .Label(L("Município"))
        .Lookup(L("TnMobDCMunicipio"), L("SIGLAESTADO;CODIGOMUNIC"), L("NOMEMUNIC"))
        .Definicao.LinkKeyFields = L("SIGLAESTADO;CODIGOMUNIC");
    KalvoExcecao::CamposImposto(r);
    r.Campo(L("ALIQISS")).Label(L("Alíquota ISS (%)")).Formato(L("##0.0000"));
    {
        TnCampoRecurso &c = r.Campo(L("NORMALRETIDO")).Label(L("ISS Normal ou Retido"));
        // The values 1 and 2 are what the check list stores and what Retido looks for; changing
        // them here alone would stop withheld ISS from being recognised.
        c.Definicao.NomesValores = {L("Normal=1"), L("Retido=2")};
        c.Definicao.TipoControle = ntcCheckListBox;
    }
    r.Campo(L("CFGVALORMINIMOISSRETIDO"))
        .Label(L("Tratamento Valor mínimo ISS Retido"))
        .Combo({L("Gerar Valor Zero=0"), L("Usar Alíquota Padrão=1")});
    r.Campo(L("VALORMINIMOISSRETIDO")).Label(L("Valor Mínimo ISS Retido")).Formato(L("#,##0.00"));
    r.Campo(L("CODIGOMUNICIPAL"))
        .Label(L("Código Municipal"))
        .Lookup(L("DrunvelDCServicoMunicipal"), L("CODIGO"), L("CODIGO"));
    r.Campo(L("CODIGOATIVFEDERAL")).Dicionario(L("CODIGOATIVFEDERAL")).Label(L("Código CNAE"));
    return r;
}

bool TKalvoDMExcecaoISS::CnaeHabilitado() const
{
    // With no active office the code is 0 and the field stays disabled, without asking for the
    // NFS-e system. Otherwise it is enabled only for BethaVersao2.
    const int escrit = nCodigoEscritAtivo();
    return escrit != 0 && PegarSistemaNFSeEscritorio(escrit, &Conexao()) == nSistemaNFSe::BethaVersao2;
}

// Guards one side of a rule shared with TKalvoDMServicoContratoExcecaoISS: an exception that
// withholds ISS needs an account and a history in each office whose contracts use it. Here the
// exception is posted while links may already exist; there the link is posted.
void TKalvoDMExcecaoISS::ValidarDado()
{
    // The inherited checks, including the tax group, run first, so their errors come before those
    // about the offices.
    KalvoExcecao::TnDMExcecao<TKalvoDMExcecaoISS, KalvoExcecao::ISS>::ValidarDado();
    const TnField *codigo = Campo(L("CODIGOEXCECAOISS"));
    // Without withholding there is nothing to demand, and without a code no links can be searched
    // for.
    if (!KalvoExcecao::Retido(Campo(L("NORMALRETIDO"))->AsString()) || codigo->IsNull())
        return;
    // An office with many linked contracts is checked once, and the ordering makes the lowest
    // office code with missing items the one reported.
    auto escritorios = Nutildb::AbrirSQL(
        L("select distinct CODIGOESCRIT from SERVICOCONTRATOEXCECAOISS where CODIGOEXCECAOISS = ? order by 1"),
        {codigo->AsInteger()}, &Conexao());
    for (escritorios->First(); !escritorios->Eof(); escritorios->Next()) {
        const int escrit = escritorios->Fields(0)->AsInteger();
        const QStringList faltas = KalvoExcecao::FaltasIssRetidoEscritorio(escrit, Conexao());
        // Stops at the first incomplete office; the others surface on later attempts. The error is
        // tied to NORMALRETIDO, the field that brings the requirement.
        if (!faltas.isEmpty())
            throw EnField(L("NORMALRETIDO"),
                          KalvoExcecao::MensagemIssRetido(
                              L("A exceção ISS %1 está nos contratos do escritório %2 e passa a reter o ISS")
                                  .arg(codigo->AsInteger())
                                  .arg(escrit),
                              escrit, faltas));
    }
}

void TKalvoDMExcecaoISS::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // A null sender stands for all fields, so it also sets the CNAE field. Without a form, its
    // enabled state is left as it was.
    if (Form() && (!sender || sender->FieldName().compare(L("CODIGOATIVFEDERAL"), Qt::CaseInsensitive) == 0))
        EdEnabledField(L("CODIGOATIVFEDERAL"), CnaeHabilitado());
}

KALVO_REGISTER_CLASS(TKalvoDMExcecaoISS);

TnRecursoDM TKalvoDCExcecaoISS::Recurso()
{
    TnRecursoDM r = KalvoExcecao::RecursoExcecaoBrowse(KalvoExcecao::ISS(), TKalvoDMExcecaoISS::Recurso());
    // The field is hidden rather than removed, so the rest of the entity's resource is carried
    // over as it is.
    r.Campo(L("CODIGOATIVFEDERAL")).Oculto();
    return r;
}

KALVO_REGISTER_CLASS(TKalvoDCExcecaoISS);

// ---------------------------------------------------------------- per service, contract link

KALVO_REGISTER_CLASS(TKalvoDMExcecaoISSServicoEscrit);
KALVO_REGISTER_CLASS(TKalvoDCExcecaoISSServicoEscrit);
// Checks the link's side of the withheld ISS rule: linking a contract to an exception that
// withholds requires the link's own office to be configured, even if other offices already are.
void TKalvoDMServicoContratoExcecaoISS::ValidarDado()
{
    KalvoExcecao::TnDMExcecaoContrato<TKalvoDMServicoContratoExcecaoISS, KalvoExcecao::ISS, false>::ValidarDado();
    const TnField *excecao = Campo(L("CODIGOEXCECAOISS"));
    const TnField *escrit = Campo(L("CODIGOESCRIT"));
    // The rule needs both halves of the link; when either is null it does not apply and reports
    // nothing.
    if (excecao->IsNull() || escrit->IsNull())
        return;
    const QVariantList ex =
        nDMSQLDataSet::PegarValorCampo(L("EXCECAOISS"), L("DESCREXCECAOISS, NORMALRETIDO"), L("CODIGOEXCECAOISS = ?"),
                                       {excecao->AsInteger()}, &Conexao())
            .toList();
    // Anything other than two values means the exception was not read, and the post goes on
    // without an error from this rule. The same happens for an exception with normal ISS only,
    // such as "1".
    if (ex.size() != 2 || !KalvoExcecao::Retido(nValor::AsString(ex[1])))
        return;
    const QStringList faltas = KalvoExcecao::FaltasIssRetidoEscritorio(escrit->AsInteger(), Conexao());
    // The message names the exception by code and description, and the error is tied to the
    // exception field of the link.
    if (!faltas.isEmpty())
        throw EnField(
            L("CODIGOEXCECAOISS"),
            KalvoExcecao::MensagemIssRetido(
                L("A exceção ISS %1 - %2 retém o ISS").arg(excecao->AsInteger()).arg(nValor::AsString(ex[0]).trimmed()),
                escrit->AsInteger(), faltas));
}

KALVO_REGISTER_CLASS(TKalvoDMServicoContratoExcecaoISS);
KALVO_REGISTER_CLASS(TKalvoDCServicoContratoExcecaoISS);
