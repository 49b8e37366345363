// Client entity: table, resource, defaults from the establishment, state-registration mask and rules, and the client's
// contracts kept in step.
#include "shared/KalvoDMPessoaFinCliente.h"
#include "shared/InscricaoEstadual.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "shared/GarvetAcoes.h"

#include <QMap>
#include <QRegularExpression>

namespace
{

// Keeps the client record that extends a finance person, from its table and the joined CLIENTE
// view to its rules. A new record takes defaults from the person's establishment; while it is
// edited, the state registration is formatted with a mask cached per state, and ValidarDado checks
// it again. Contracts are handled in two steps: the offices are chosen before the post and kept in
// FEscritoriosNovos under the client's code, then the provider's after-update step writes them.
// For a changed client that step copies the changed defaults to its existing contracts through a
// contract module created on first need.
TnTableDeclarer gPessoaFinCliente([] {
    return TnTableDef(L("PESSOAFINCLIENTE"))
        .Integer(L("CODIGOPESSOAFIN"), true)
        .String(L("PAGINAINTERNETCLIENTE"), 100)
        .Date(L("DATAINICIOATIVCLIENTE"))
        .Char(L("PRODUTRURAL"), 1, true)
        .Default(L("'0'"))
        .String(L("INSCRPROD"), 25)
        .String(L("INSCRESTAD"), 25)
        .Char(L("IRRF"), 1, true)
        .Char(L("PIS"), 1, true)
        .Char(L("COFINS"), 1, true)
        .Char(L("CSLL"), 1, true)
        .Char(L("INSS"), 1, true)
        .Char(L("HONORARIOBALANCO"), 1, true)
        .SmallInt(L("CODIGOCAIXACONTA"), true)
        .SmallInt(L("DIAVCTO"))
        .SmallInt(L("VENCIMENTOFIXOVAR"), true)
        .SmallInt(L("VCTOSABDOMFER"), true)
        .Char(L("LOCALPRESTACAOSERVICO"), 1)
        .Char(L("SITUACAOCLIENTE"), 1)
        .Integer(L("CODIGOCATEGEMPRESACLIENTE"))
        .Char(L("CONSIDLIMPIS"), 1)
        .Char(L("CONSIDLIMCOFINS"), 1)
        .Char(L("CONSIDLIMCSLL"), 1)
        .Date(L("DATABAIXACLIENTE"))
        .String(L("OBSERVBAIXACLIENTE"), 50)
        .Key({L("CODIGOPESSOAFIN")})
        .Index(L("IXPESSOAFINCLIENTEINICIOATIV"), {L("DATAINICIOATIVCLIENTE")});
});

// The suite's client as other modules read it: the finance person that is a
// client, its default address and its first telephone and e-mail.
TnViewDeclarer gVCliente(
    L("CLIENTE"),
    L("SELECT C.CODIGOPESSOAFIN AS CODIGOCLIENTE, P.CODIGOEMPRESA AS CODIGOEMPRESA, P.CODIGOESTAB AS CODIGOESTAB, "
      "P.CODIGOPESSOA AS CODIGOPESSOA, P.NOME AS RAZAOSOCIALCLIENTE, P.APELIDO AS NOMEFANTASIACLIENTE, "
      "P.TIPOINSCFEDERAL AS TIPOINSCR, P.INSCFEDERAL AS INSCRFEDERAL, C.INSCRESTAD AS INSCRESTAD, "
      "C.PRODUTRURAL AS PRODUTRURAL, C.INSCRPROD AS INSCRPROD, C.SITUACAOCLIENTE AS SITUACAOCLIENTE, "
      "C.DATAINICIOATIVCLIENTE AS DATAINICIOATIVCLIENTE, C.DATABAIXACLIENTE AS DATABAIXACLIENTE, "
      "C.OBSERVBAIXACLIENTE AS OBSERVBAIXACLIENTE, C.PAGINAINTERNETCLIENTE AS PAGINAINTERNETCLIENTE, "
      "V.LOGRADOURO AS LOGRADCLIENTE, V.ENDERECO AS ENDERECOCLIENTE, V.NUMERO AS NUMENDERCLIENTE, "
      "V.COMPLEMENTO AS COMPLENDERCLIENTE, V.BAIRRO AS BAIRROENDERCLIENTE, V.SIGLAESTADO AS SIGLAESTADO, "
      "V.CODIGOMUNIC AS CODIGOMUNIC, V.CODIGOMUNICIPIO AS CODIGOMUNICIPIO, V.CEP AS CEPENDERCLIENTE, "
      "(SELECT MIN(T.VALOR) FROM PESSOACONTATO T WHERE T.CODIGOPESSOAFIN = C.CODIGOPESSOAFIN "
      "AND T.TIPOCONTATO BETWEEN 0 AND 5) AS NUMEROFONECLIENTE, "
      "(SELECT MIN(E.VALOR) FROM PESSOACONTATO E WHERE E.CODIGOPESSOAFIN = C.CODIGOPESSOAFIN "
      "AND E.TIPOCONTATO BETWEEN 7 AND 9) AS EMAILCLIENTE "
      "FROM PESSOAFINCLIENTE C "
      "JOIN PESSOAFINANCEIRO P ON P.CODIGOPESSOAFIN = C.CODIGOPESSOAFIN "
      "LEFT JOIN VENDERECO V ON V.CODIGOPESSOAFIN = C.CODIGOPESSOAFIN AND V.PADRAO = 1"));

// The company categories a client may be given (the suite's catalogue of client companies' categories).
TnTableDeclarer gCategEmpresaCliente([] {
    return TnTableDef(L("CATEGEMPRESACLIENTE"))
        .Integer(L("CODIGOCATEGEMPRESACLIENTE"), true)
        .String(L("DESCRCATEGEMPRESACLIENTE"), 100, true)
        .Key({L("CODIGOCATEGEMPRESACLIENTE")});
});

// A null field gives false, so callers that take a null sender as the whole record test for it
// separately.
bool Eh(const TnField *f, const char *name)
{
    return f && f->FieldName().compare(L(name), Qt::CaseInsensitive) == 0;
}

const QStringList kSimNao = {QStringLiteral("Não=0"), QStringLiteral("Sim=1")};

// The defaults a client's contracts take from it, in the order they are carried.
const QStringList kPadroesContrato = {L("DIAVCTO"),
                                      L("IRRF"),
                                      L("PIS"),
                                      L("COFINS"),
                                      L("CSLL"),
                                      L("INSS"),
                                      L("HONORARIOBALANCO"),
                                      L("CODIGOCAIXACONTA"),
                                      L("VCTOSABDOMFER"),
                                      L("VENCIMENTOFIXOVAR"),
                                      L("LOCALPRESTACAOSERVICO")};

// Null and blank text both give an empty string, never a zero; GerarContratos then stores that as
// null.
QString DiaZeroSeVazio(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

// ---------------------------------------------------------------- entity

TnRecursoDM TKalvoDMPessoaFinCliente::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("PESSOAFINCLIENTE");
    r.Caption = L("Cliente");
    r.CadCons = L("KalvoDCPessoaFinCliente");
    r.Relatorios = {L("KalvoRRCliente"), L("KalvoRRClienteAniversariante")};
    r.DefAdic.Ordem = L("CodigoPessoaFin");
    r.Indexs = {{L("Inicio Atividade"), L("DataInicioAtivCliente")}};
    r.Menu({7}, L("01 Cadastros\\20 Clientes"), L("Clientes"), 10);
    r.Menu({51}, QString(), L("Cliente"));
    // last() is the entry just added for 51, so the one for 7 is left as it was; another Menu call
    // between the two lines would move the setting.
    r.DefAdic.Menus.last().criarMenu = false;

    {
        TnCampoRecurso &c = r.Campo(L("CODIGOPESSOAFIN"))
                                .Label(L("Cliente"))
                                .Requerido()
                                .Dicionario(L("CODIGOPESSOAFIN"))
                                .Faixa(1, 999999999)
                                .Lookup(L("nMobDCPESSOA"), L("CODIGOPESSOAFIN"), L("NOME"));
        c.Definicao.LinkKeyFields = L("CODIGOPESSOAFIN");
    }
    r.Campo(L("PAGINAINTERNETCLIENTE")).Label(L("Página Internet")).Dicionario(L("PAGINAINTERESTAB"));
    r.Campo(L("DATAINICIOATIVCLIENTE")).Label(L("Data Início Atividades")).Controle(ntcActData);
    r.Campo(L("PRODUTRURAL"))
        .Label(L("Agropecuário"))
        .Requerido()
        .Dicionario(L("DICSIMNAO"))
        .Combo(kSimNao)
        .Definicao.Hint = L("Cliente é produtor rural, informe \"Sim\" caso contrário informe \"Não\"");
    r.Campo(L("INSCRPROD")).Label(L("Inscrição Produtor")).Definicao.Hint =
        L("Informe o número da inscrição de produtor");
    {
        TnCampoRecurso &c = r.Campo(L("INSCRESTAD")).Label(L("Inscrição Estadual"));
        c.Definicao.Hint = L("Informe o número da inscrição estadual do cliente");
        c.Definicao.OnChange = L("nClientDataSetINSCRESTADDefIntChange");
    }
    r.Campo(L("IRRF")).Label(L("Retém IRRF")).Requerido().Dicionario(L("IRRF")).Combo(kSimNao);
    r.Campo(L("PIS")).Label(L("Retém PIS")).Requerido().Dicionario(L("CLIENTE_PIS")).Combo(kSimNao);
    r.Campo(L("COFINS")).Label(L("Retém COFINS")).Requerido().Dicionario(L("COFINS")).Combo(kSimNao);
    r.Campo(L("CSLL")).Label(L("Retém CSLL")).Requerido().Dicionario(L("CSLL")).Combo(kSimNao);
    r.Campo(L("INSS")).Label(L("Retém INSS")).Requerido().Dicionario(L("INSS")).Combo(kSimNao);
    r.Campo(L("HONORARIOBALANCO"))
        .Label(L("Honorário Balanço"))
        .Requerido()
        .Dicionario(L("HONORARIOBALANCO"))
        .Combo(kSimNao);
    {
        TnCampoRecurso &c = r.Campo(L("CODIGOCAIXACONTA"))
                                .Label(L("Conta Caixa"))
                                .Requerido()
                                .Dicionario(L("CODIGOCAIXACONTA"))
                                .Lookup(L("KalvoDCCaixaConta"), L("CODIGOCAIXACONTA"), L("DESCRCAIXACONTA"));
        c.Definicao.LinkKeyFields = L("CODIGOCAIXACONTA");
    }
    r.Campo(L("DIAVCTO")).Label(L("Dia Vencimento")).Dicionario(L("DIAVCTO"));
    r.Campo(L("VENCIMENTOFIXOVAR"))
        .Label(L("Tipo Vencimento"))
        .Requerido()
        .Dicionario(L("VENCIMENTOFIXOVAR"))
        .Combo({L("Dias a partir da data base=0"), L("Dia fixo no mês da data base=1"), L("Dia fixo no mês seguinte=2"),
                L("Dias corridos=3")});
    r.Campo(L("VCTOSABDOMFER"))
        .Label(L("Vencimento em Sábado, Domingo ou Feriado"))
        .Requerido()
        .Dicionario(L("VCTOSABDOMFER"))
        .Combo({L("Mantém=0"), L("Antecipa=1"), L("Prorroga=2")});
    r.Campo(L("LOCALPRESTACAOSERVICO"))
        .Label(L("Local Prestação Serviço"))
        .Combo({L("Escritório=E"), L("Cliente=C")})
        .Definicao.Hint = L("Local onde a Prestação de Serviços efetivamente foi realizada");
    r.Campo(L("SITUACAOCLIENTE"))
        .Label(L("Situação Cliente"))
        .Combo({L("SUS=1"), L("Órgãos do poder executivo=2"), L("Bancos=3"), L("Comércio/Indústria=4"),
                L("Poder Legislativo/Judiciário=5"), L("Outros=0")})
        .Definicao.Hint = L("Situação do Cliente");
    r.Campo(L("CODIGOCATEGEMPRESACLIENTE")).Label(L("Categoria Empresa")).Dicionario(L("CODIGOCATEGEMPRESACLIENTE"));
    r.Campo(L("DATABAIXACLIENTE"))
        .Label(L("Data Baixa Cliente"))
        .Dicionario(L("DATABAIXACLIENTE"))
        .Controle(ntcActData);
    r.Campo(L("OBSERVBAIXACLIENTE")).Label(L("Observação Baixa")).Dicionario(L("OBSERVBAIXACLIENTE"));
    // Kept in the resource but hidden on this form; the browse TKalvoDCPessoaFinCliente copies
    // these definitions and shows them.
    for (const char *f : {"CONSIDLIMPIS", "CONSIDLIMCOFINS", "CONSIDLIMCSLL"})
        r.Campo(L(f)).Oculto();
    return r;
}

void TKalvoDMPessoaFinCliente::GerarPrincAction(TnActionList &list, int host)
{
    Garvet::GerarActions(list, host, QStringLiteral("TKalvoDMPessoaFinCliente"), Recurso().DefAdic,
                         PegarVerificaSelecao(), {7, 51});
}

void TKalvoDMPessoaFinCliente::DataModuleDestroy()
{
    TnDMClientDataSet::DataModuleDestroy();
    // The contract module was given this module's connection in AtualizarContratos, so it is let
    // go here and not left for the destructor. It may never have been created, and reset then does
    // nothing.
    FDMServicoContrato.reset();
}

void TKalvoDMPessoaFinCliente::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    const int pc = CriarPageControl();
    CriarDetalhe(L("TKalvoDMPESSOAFINCLIENTECUSTO"), L("CodigoPessoaFin"), QString(), pc);
    CriarDetalhe(L("TKalvoDMPessoaFinClienteSegmento"), L("CodigoPessoaFin"), QString(), pc);
}

// Works the state out from the person's code at each call. Without a person the result is empty,
// which ConfigurarAutoFormato treats as a state like any other.
QString TKalvoDMPessoaFinCliente::SiglaEstado() const
{
    const TnField *pessoa = Campo(L("CODIGOPESSOAFIN"));
    return pessoa->IsNull() ? QString() : nInscrEstadual::SiglaEstadoCliente(pessoa->AsInteger(), &Conexao());
}

// Fills a new client from the establishment behind its finance person, in two lookups: person to
// company and establishment, then establishment to page, start date and registration. If either
// finds nothing, these fields keep what the inherited step gave them.
void TKalvoDMPessoaFinCliente::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    const TnField *pessoa = Campo(L("CODIGOPESSOAFIN"));
    if (!pessoa->IsNull()) {
        const QVariantList estab =
            nDMSQLDataSet::PegarValorCampo(L("PESSOAFINANCEIRO"), L("CODIGOEMPRESA, CODIGOESTAB"),
                                           L("CODIGOPESSOAFIN = ?"), {pessoa->AsInteger()}, &Conexao())
                .toList();
        // The establishment may be null for a person; turned into a number it would become 0 and
        // could find the wrong row.
        if (estab.size() == 2 && !estab.at(1).isNull()) {
            const QVariantList dados =
                nDMSQLDataSet::PegarValorCampo(L("ESTAB"), L("PAGINAINTERNET, DATAINICIOATIV, INSCRESTAD"),
                                               L("CODIGOEMPRESA = ? and CODIGOESTAB = ?"),
                                               {estab.at(0).toInt(), estab.at(1).toInt()}, &Conexao())
                    .toList();
            // Values are read by position, so the column list above and these three indexes must
            // stay in the same order.
            if (dados.size() == 3) {
                Campo(L("PAGINAINTERNETCLIENTE"))->SetValue(dados.at(0));
                Campo(L("DATAINICIOATIVCLIENTE"))->SetValue(dados.at(1));
                Campo(L("INSCRESTAD"))->SetValue(dados.at(2));
            }
        }
    }
    // Stands outside the person test, so a client inserted without a person gets it as well. It
    // comes after the copy, when the registration that nClientDataSetFieldChange reformats is
    // already in place.
    Campo(L("PRODUTRURAL"))->SetAsString(L("0"));
}

// A null sender stands for the whole record, otherwise it is the field that changed. The
// registration is formatted in the first case or when it is itself the sender; the defaults below
// are filled on every call made while editing or inserting.
void TKalvoDMPessoaFinCliente::ConfigurarAutoValor(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    const TnDataSetState st = nClientDataSet()->State();
    if (st != dsEdit && st != dsInsert)
        return;
    if (!sender)
        ConfigurarAutoFormato(nullptr); // the framework leaves the mask to the class: set it before formatting
    TnField *insc = Campo(L("INSCRESTAD"));
    if ((!sender || Eh(sender, "INSCRESTAD")) && !insc->IsNull() && !FMascaraInscrEstad.isEmpty()) {
        // Written back only when the text differs: setting the field can bring its change back
        // here, and the second pass then finds equal text and stops.
        const QString formatada =
            nInscrEstadual::FormatarConteudoMascara(insc->AsString(), FMascaraInscrEstad, insc->Size());
        if (formatada != insc->AsString())
            insc->SetAsString(formatada);
    }
    // Blanks count as empty, so clearing this field or the next brings back the defaults "E"
    // (Escritório) and "0" (Outros).
    if (Campo(L("LOCALPRESTACAOSERVICO"))->AsString().trimmed().isEmpty())
        Campo(L("LOCALPRESTACAOSERVICO"))->SetAsString(L("E"));
    if (Campo(L("SITUACAOCLIENTE"))->AsString().trimmed().isEmpty())
        Campo(L("SITUACAOCLIENTE"))->SetAsString(L("0"));
    const TnField *pessoa = Campo(L("CODIGOPESSOAFIN"));
    TnField *categ = Campo(L("CODIGOCATEGEMPRESACLIENTE"));
    // The column is looked up in the schema first, since the query would fail on an ESTAB that
    // lacks it. Only an empty category is filled, so one already chosen is kept.
    const TnTableDef *estab = TnSchema::Instance().Find(L("ESTAB"));
    if (!pessoa->IsNull() && categ->IsNull() && estab && estab->FindColumn(L("CODIGOCATEGEMPRESACLIENTE"))) {
        const int c = nDMSQLDataSet::PegarValorCampo(L("PESSOAFINANCEIRO P join ESTAB E on E.CODIGOEMPRESA = "
                                                       "P.CODIGOEMPRESA and E.CODIGOESTAB = P.CODIGOESTAB"),
                                                     L("E.CODIGOCATEGEMPRESACLIENTE"), L("P.CODIGOPESSOAFIN = ?"),
                                                     {pessoa->AsInteger()}, &Conexao())
                          .toInt();
        // toInt gives 0 for a null or missing value, and the category then stays empty.
        if (c > 0)
            categ->SetAsInteger(c);
    }
}

void TKalvoDMPessoaFinCliente::ConfigurarAutoFormato(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoFormato(sender);
    // FEstadoConfigurado is needed beside the key: for a client without a person both key and
    // state are empty, and comparing them alone would skip the first lookup. Going from SP to RS
    // looks the mask up once, and later calls with RS reuse it. With a sender nothing is
    // refreshed, so callers that need the mask pass null.
    const QString uf = SiglaEstado();
    // The mask is looked up again only when the state changes.
    if (!sender && (!FEstadoConfigurado || uf != FChaveConfigEstado)) {
        // Emptied first, so a state with no mask does not go on using the former state's.
        FMascaraInscrEstad.clear();
        const QString mascara = nInscrEstadual::MascaraInscrEstadual(uf, &Conexao());
        if (!mascara.trimmed().isEmpty())
            FMascaraInscrEstad = mascara.trimmed();
        FChaveConfigEstado = uf;
        FEstadoConfigurado = true;
    }
}

// Makes the next full ConfigurarAutoFormato look the mask up even for the same state. The flag is
// what forces this; the old mask stays in its field until that call.
void TKalvoDMPessoaFinCliente::LimparChaveConfig()
{
    TnDMClientDataSet::LimparChaveConfig();
    FChaveConfigEstado.clear();
    FEstadoConfigurado = false;
}

void TKalvoDMPessoaFinCliente::nClientDataSetFieldChange(TnField *field)
{
    TnDMClientDataSet::nClientDataSetFieldChange(field);
    if (!Eh(field, "PRODUTRURAL"))
        return;
    // The producer flag reformats the registration with the mask of the client's default address.
    ConfigurarAutoFormato(nullptr);
    TnField *insc = Campo(L("INSCRESTAD"));
    if (!insc->IsNull()) {
        const QString formatada =
            nInscrEstadual::FormatarConteudoMascara(insc->AsString(), FMascaraInscrEstad, insc->Size());
        if (formatada != insc->AsString())
            insc->SetAsString(formatada);
    }
    ChecarConfigurarCampo(field);
}

// Checks the registration as soon as it changes, through the name set in OnChange. Outside
// editing, and during imports, it does nothing. ValidarDado repeats the check, which also catches
// a state that changed after the number was typed.
void TKalvoDMPessoaFinCliente::nClientDataSetINSCRESTADDefIntChange()
{
    const TnDataSetState st = nClientDataSet()->State();
    if ((st != dsEdit && st != dsInsert) || Importacao())
        return;
    // Brings mask and state up to date for the client's current person; without it the number
    // could be judged by the rules of the former state.
    ConfigurarAutoFormato(nullptr);
    if (!nInscrEstadual::Valida(Campo(L("INSCRESTAD"))->AsString(), FMascaraInscrEstad, FChaveConfigEstado))
        throw EnException(L("Inscrição Estadual inválida para o estado do cliente (SINTEGRA)."));
}

// Ties the producer's registration to PRODUTRURAL: with "1" INSCRPROD is required and enabled,
// with another value it is neither. A null sender applies this to the whole record.
void TKalvoDMPessoaFinCliente::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    if (!sender || Eh(sender, "PRODUTRURAL")) {
        const bool produtor = Campo(L("PRODUTRURAL"))->AsString() == L("1");
        Campo(L("INSCRPROD"))->SetRequired(produtor);
        // The field's own required mark is set above in all cases; the editor calls are made only
        // when a form exists, so the rule also holds without one.
        if (Form()) {
            EdRequiredField(L("INSCRPROD"), produtor);
            EdEnabledField(L("INSCRPROD"), produtor);
        }
    }
}

void TKalvoDMPessoaFinCliente::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    // An import goes through the inherited checks only, none of those below.
    if (Importacao())
        return;
    const TnField *dia = Campo(L("DIAVCTO"));
    if (!dia->IsNull()) {
        // 15, 98 and 99 pass, while 32, 97 and -1 are refused. An empty day is not checked at all.
        const int d = dia->AsInteger();
        if (d < 0 || (d > 31 && d != 98 && d != 99))
            throw EnField(L("DIAVCTO"),
                          L("Número de dias de vencimento inválido! Informe de 1 a 31, 98 (último dia do mês) ou 99 "
                            "(último dia do mês seguinte)."));
    }
    ConfigurarAutoFormato(nullptr);
    if (!nInscrEstadual::Valida(Campo(L("INSCRESTAD"))->AsString(), FMascaraInscrEstad, FChaveConfigEstado))
        throw EnField(L("INSCRESTAD"), L("Inscrição Estadual inválida para o estado do cliente (SINTEGRA)."));

    const TnField *categ = Campo(L("CODIGOCATEGEMPRESACLIENTE"));
    // An unchanged category is not looked up again, so an old client can still be saved after its
    // category has left the table. On a new record a filled category is always checked.
    const bool mudou = nClientDataSet()->State() == dsInsert || categ->Value() != categ->OldValue();
    if (mudou && !categ->IsNull()) {
        const TnTableDef *tab = TnSchema::Instance().Find(L("CATEGEMPRESACLIENTE"));
        const bool valida =
            categ->AsInteger() > 0 &&
            (!tab || nDMSQLDataSet::PegarTemRegistro(L("CATEGEMPRESACLIENTE"), L("CODIGOCATEGEMPRESACLIENTE = ?"),
                                                     {categ->AsInteger()}, &Conexao()));
        if (!valida)
            throw EnField(L("CODIGOCATEGEMPRESACLIENTE"), L("Categoria selecionada é inválida!"));
    }
}

// ---------------------------------------------------------------- contracts

void TKalvoDMPessoaFinCliente::nClientDataSetBeforePost()
{
    TnDMClientDataSet::nClientDataSetBeforePost();
    if (nClientDataSet()->State() == dsInsert)
        OferecerContratos();
}

// Questions are asked here, before the apply opens its transaction: the
// offices chosen are written with the client when it is applied.
void TKalvoDMPessoaFinCliente::OferecerContratos()
{
    const TnField *pessoa = Campo(L("CODIGOPESSOAFIN"));
    if (pessoa->IsNull())
        return;
    const int cliente = pessoa->AsInteger();
    // An earlier answer for the same code goes first, so a post repeated with "Não" leaves no
    // offices from the last one.
    FEscritoriosNovos.remove(cliente);
    // A preset office list replaces both questions and is used even in an import or without a
    // user; with no such list, those two cases create no contracts.
    const bool desassistido = !FEscritoriosDesassistido.trimmed().isEmpty();
    QString lista;
    if (desassistido) {
        lista = FEscritoriosDesassistido;
    } else {
        if (!Interativo() || Importacao())
            return;
        // The result is the position of the button: 0 is "Sim", and anything else ends here.
        if (Ndialogs::nMessageDlg(L("Deseja gerar o contrato do cliente?"), mtConfirmation, {L("Sim"), L("Não")}) != 0)
            return;
        // Codes and ranges: "1-3;7"; cancelled, nothing.
        QString digitado;
        if (Ndialogs::nInputQuery(L("Selecione o escritório para lançamento do contrato..."), digitado))
            lista = digitado;
    }

    QList<int> escritorios;
    if (!lista.trimmed().isEmpty()) {
        // The text only filters existing offices: "1-3;7" with just 1, 3 and 7 in ESCRITORIO gives
        // the list 1, 3, 7. Code 0 is passed over in the loop.
        const Nutilinclusao::TnCondicaoSQL cond = Nutilinclusao::FilterInterval(L("CODIGOESCRIT"), lista);
        Nutildb::TnSQLResult ds =
            Nutildb::AbrirSQL(L("select CODIGOESCRIT from ESCRITORIO where ") + cond.sql + L(" order by CODIGOESCRIT"),
                              cond.params, &Conexao());
        for (ds->First(); !ds->Eof(); ds->Next())
            if (const int e = ds->FieldByName(L("CODIGOESCRIT"))->AsInteger(); e != 0)
                escritorios << e;
    }
    // A cancelled input and a list that matches no office both end here. The message is shown only
    // when the user was asked; a preset list ends without it.
    if (escritorios.isEmpty()) {
        if (!desassistido)
            Ndialogs::nMessageDlg(
                L("Não há escritórios válidos selecionados. O(s) contrato(s) não será(ão) gerado(s)."), mtError,
                {L("Ok")});
        return;
    }
    FEscritoriosNovos.insert(cliente, escritorios);
}

// Runs as the provider writes each record, so the contracts go out in the same apply as the
// client. An insert creates contracts, a change updates them, and a deletion adds nothing to the
// inherited step.
void TKalvoDMPessoaFinCliente::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                                 TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    if (kind == ukInsert)
        GerarContratos(delta);
    else if (kind == ukModify)
        AtualizarContratos(delta);
}

void TKalvoDMPessoaFinCliente::GerarContratos(const TnDelta &delta)
{
    const int cliente = PegarValorDelta(delta, L("CODIGOPESSOAFIN")).toInt();
    // Taken, not removed: a failed apply keeps the choice for the next attempt.
    const QList<int> escritorios = FEscritoriosNovos.value(cliente);
    if (escritorios.isEmpty())
        return;
    const QVariant baixa = PegarValorDelta(delta, L("DATABAIXACLIENTE"));
    const QString observ = DiaZeroSeVazio(PegarValorDelta(delta, L("OBSERVBAIXACLIENTE")));
    const QDate dataBaixa = baixa.toDate();

    // These 15 names and the 15 entries of valores are matched by position, so a column added or
    // moved here needs the same change there.
    const QStringList colunas = {L("CODIGOESCRIT"),
                                 L("CODIGOCLIENTE"),
                                 L("DIAVCTO"),
                                 L("IRRF"),
                                 L("PIS"),
                                 L("COFINS"),
                                 L("CSLL"),
                                 L("INSS"),
                                 L("HONORARIOBALANCO"),
                                 L("CODIGOCAIXACONTA"),
                                 L("DATABAIXACLIENTE"),
                                 L("OBSERVBAIXACLIENTE"),
                                 L("VCTOSABDOMFER"),
                                 L("VENCIMENTOFIXOVAR"),
                                 L("LOCALPRESTACAOSERVICO")};
    QStringList marcas;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        marcas << L("?");
    const QString insert =
        L("insert into SERVICOCONTRATO (%1) values (%2)").arg(colunas.join(L(", ")), marcas.join(L(", ")));
    const QVariant dia = PegarValorDelta(delta, L("DIAVCTO"));
    for (int escrit : escritorios) {
        // The offices were chosen at post time; one deleted since then is passed over and does not
        // stop the rest.
        if (!nDMSQLDataSet::PegarTemRegistro(L("ESCRITORIO"), L("CODIGOESCRIT = ?"), {escrit}, &Conexao()))
            continue;
        // Empty values have to go in as null: a null day would turn into 0 through toInt, and a
        // blank note into an empty text.
        const QVariantList valores = {
            escrit,
            cliente,
            dia.isNull() ? QVariant() : QVariant(dia.toInt()),
            PegarValorDelta(delta, L("IRRF")),
            PegarValorDelta(delta, L("PIS")),
            PegarValorDelta(delta, L("COFINS")),
            PegarValorDelta(delta, L("CSLL")),
            PegarValorDelta(delta, L("INSS")),
            PegarValorDelta(delta, L("HONORARIOBALANCO")),
            PegarValorDelta(delta, L("CODIGOCAIXACONTA")),
            dataBaixa.isValid() ? QVariant(dataBaixa) : QVariant(),
            observ.isEmpty() ? QVariant() : QVariant(observ),
            PegarValorDelta(delta, L("VCTOSABDOMFER")),
            PegarValorDelta(delta, L("VENCIMENTOFIXOVAR")),
            PegarValorDelta(delta, L("LOCALPRESTACAOSERVICO")),
        };
        Nutildb::ExecutarSQLDireto(insert, valores, &Conexao());
    }
}

// Carries changed defaults to all the client's contracts. Only the names in kPadroesContrato
// count, so a change to DATABAIXACLIENTE or OBSERVBAIXACLIENTE alone writes nothing.
void TKalvoDMPessoaFinCliente::AtualizarContratos(const TnDelta &delta)
{
    QStringList mudados;
    for (const QString &c : kPadroesContrato)
        if (delta.FieldByName(c).Changed())
            mudados << c;
    if (mudados.isEmpty())
        return;
    const int cliente = PegarValorDelta(delta, L("CODIGOPESSOAFIN")).toInt();
    // Without contracts the contract module is not needed, so its absence raises an error only
    // when there is something to update.
    if (!nDMSQLDataSet::PegarTemRegistro(L("SERVICOCONTRATO"), L("CODIGOCLIENTE = ?"), {cliente}, &Conexao()))
        return;

    // Created on the first need and kept for later ones. It shares this module's connection, which
    // puts its writes in the transaction of the client's apply.
    if (!FDMServicoContrato) {
        if (!nFindClass(L("TKalvoDMServicoContrato")))
            throw EnException(
                L("O módulo de contratos não está carregado: os contratos do cliente não podem ser atualizados."));
        FDMServicoContrato = CriarDMNovoAs<TnDMClientDataSet>(L("TKalvoDMServicoContrato"));
        FDMServicoContrato->SetInstanceName(L("_UptCliente"));
        FDMServicoContrato->SetConexao(&Conexao());
    }
    TnDMClientDataSet *dm = FDMServicoContrato.get();
    TnClientDataSet *ds = dm->nClientDataSet();
    // A reused dataset may hold rows from an earlier update, so it is read again.
    if (ds->Active())
        ds->Refresh();
    else
        dm->nClientDataSetOpen();
    // The range works on the index fields, so the index has to be CODIGOCLIENTE first; the former
    // one is saved because the dataset outlives this call.
    const QString ordem = ds->IndexFieldNames();
    ds->SetIndexFieldNames(L("CODIGOCLIENTE"));
    try {
        ds->SetRange({cliente}, {cliente});
        for (ds->First(); !ds->Eof(); ds->Next()) {
            // The new value replaces whatever the contract had. If DIAVCTO goes from 10 to 15, a
            // contract set to 20 on its own also becomes 15, while columns not in mudados are not
            // written.
            for (const QString &c : mudados) {
                if (ds->State() != dsEdit)
                    ds->Edit();
                dm->Campo(c)->SetValue(delta.FieldByName(c).NewValue());
            }
            if (ds->State() == dsEdit)
                ds->Post(); // the contract entity applies each post within this transaction
        }
        if (ds->ChangeCount() > 0)
            dm->AplicarAlteracoes();
    } catch (...) {
        // The open edit is cancelled before the pending changes are dropped, then range and index
        // are put back, since the module is used again. The exception goes on to the caller, so
        // the failure is not hidden from the client's own apply.
        if (ds->State() == dsEdit)
            ds->Cancel();
        ds->CancelUpdates();
        ds->CancelRange();
        ds->SetIndexFieldNames(ordem);
        throw;
    }
    ds->CancelRange();
    ds->SetIndexFieldNames(ordem);
}

KALVO_REGISTER_CLASS(TKalvoDMPessoaFinCliente);
