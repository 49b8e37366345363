// Service contracts: the entity, its browse joined with the client's person, their tables and the closing of fixed
// services.
#include "billing/model/KalvoDMServicoContrato.h"

#include "billing/model/KalvoMensagens.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "framework/data/ValorParaSQL.h"

namespace
{

// Maintains one contract per office and client, and carries its effects over to the client record
// and the fixed services. Leaving the client field on a new contract copies the client's defaults.
// Saving writes the place of service back to the client and closes the fixed services at the
// contract's closing date; those that start later are collected in FListaServicos and shown after
// the post. The CFPS field is required or disabled according to the office's city, which is looked
// up again as the record or the office changes.
TnTableDeclarer gServicoContrato([] {
    return TnTableDef(L("SERVICOCONTRATO"))
        .Integer(L("CODIGOESCRIT"), true)
        .Integer(L("CODIGOCLIENTE"), true)
        .Char(L("IRRF"), 1)
        .Char(L("PIS"), 1)
        .Char(L("COFINS"), 1)
        .Char(L("CSLL"), 1)
        .Char(L("INSS"), 1)
        .Char(L("HONORARIOBALANCO"), 1)
        .SmallInt(L("CODIGOCAIXACONTA"))
        .SmallInt(L("DIAVCTO"))
        .SmallInt(L("VENCIMENTOFIXOVAR"))
        .SmallInt(L("VCTOSABDOMFER"))
        .String(L("CFPS"), 15)
        .Char(L("LOCALPRESTACAOSERVICO"), 1)
        .Date(L("DATABAIXACLIENTE"))
        .String(L("OBSERVBAIXACLIENTE"), 50)
        .Memo(L("DETALHCONTRATO"))
        .String(L("OBSERVCONTRATO"), 50)
        .Key({L("CODIGOESCRIT"), L("CODIGOCLIENTE")});
});

const QStringList kTaxas = {L("IRRF"), L("PIS"), L("COFINS"), L("CSLL"), L("INSS"), L("HONORARIOBALANCO")};

// The client's defaults that a new contract takes, in the order the client record keeps them.
const QStringList kPadroesCliente = {L("DIAVCTO"),
                                     L("DATABAIXACLIENTE"),
                                     L("OBSERVBAIXACLIENTE"),
                                     L("IRRF"),
                                     L("PIS"),
                                     L("COFINS"),
                                     L("CSLL"),
                                     L("INSS"),
                                     L("HONORARIOBALANCO"),
                                     L("CODIGOCAIXACONTA"),
                                     L("VENCIMENTOFIXOVAR"),
                                     L("VCTOSABDOMFER"),
                                     L("LOCALPRESTACAOSERVICO")};

// The client record of the shared finance module, when that module has declared it.
const TnTableDef *TabelaCliente()
{
    // Null when no such table is declared, so both callers test the pointer before they ask for
    // columns.
    return TnSchema::Instance().Find(L("PESSOAFINCLIENTE"));
}

} // namespace

// ---------------------------------------------------------------- fixed services

QString DarBaixaServicosFixos(int codigoEscrit, int codigoCliente, const QVariant &dataBaixaCliente, TnDMConexao *con)
{
    // Without a closing date nothing is touched. Removing the date from a contract therefore does
    // not reopen services closed earlier.
    if (nValor::IsNull(dataBaixaCliente))
        return QString();
    const QDate baixa = nValor::AsDate(dataBaixaCliente, L("DATABAIXACLIENTE"));
    // The order matches the three question marks in both forms of the query below.
    const QVariantList chave = {codigoEscrit, codigoCliente, baixa};

    QStringList naoBaixados;
    // The description is an extra: joining a table that is not declared would make the query fail,
    // so a form without the join is used then.
    const bool temServicoEscrit = TnSchema::Instance().Find(L("SERVICOESCRIT")) != nullptr;
    const QString select =
        temServicoEscrit
            ? L("select SF.CODIGOSERVICOESCRIT, SE.DESCRSERVICOESCRIT, SF.COMPETINICIALVALID from SERVICOFIXO SF "
                "left join SERVICOESCRIT SE on SE.CODIGOSERVICOESCRIT = SF.CODIGOSERVICOESCRIT "
                "where SF.CODIGOESCRIT = ? and SF.CODIGOCLIENTE = ? and SF.COMPETINICIALVALID > ? "
                "order by SF.CODIGOSERVICOESCRIT, SF.COMPETINICIALVALID")
            : L("select SF.CODIGOSERVICOESCRIT, SF.COMPETINICIALVALID from SERVICOFIXO SF "
                "where SF.CODIGOESCRIT = ? and SF.CODIGOCLIENTE = ? and SF.COMPETINICIALVALID > ? "
                "order by SF.CODIGOSERVICOESCRIT, SF.COMPETINICIALVALID");
    Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(select, chave, con);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const QString codigo = ds->FieldByName(L("CODIGOSERVICOESCRIT"))->AsString();
        const QString inicio = ds->FieldByName(L("COMPETINICIALVALID"))->AsDate().toString(L("dd/MM/yyyy"));
        // The column exists in the joined form alone. The left join keeps services without a
        // matching description, which come out as an empty text here.
        const QString descr =
            temServicoEscrit ? ds->FieldByName(L("DESCRSERVICOESCRIT"))->AsString().trimmed() : QString();
        // Gives "12 - Folha (início 01/05/2024)", or "12 (início 01/05/2024)" without a
        // description. Passing the values in one arg call keeps a "%" inside a description from
        // being read as a placeholder.
        naoBaixados.append(descr.isEmpty() ? L("%1 (início %2)").arg(codigo, inicio)
                                           : L("%1 - %2 (início %3)").arg(codigo, descr, inicio));
    }

    // Shortens services that began on or before the closing date and are open or end after it.
    // With a closing on 30/06, one running from 01/01 to 31/12 now ends on 30/06, one that ended
    // on 31/03 keeps its date, and one starting on 01/07 was listed above instead. The two start
    // conditions are complementary, so no service is both listed and closed, and a second run with
    // the same date changes nothing.
    Nutildb::ExecutarSQLDireto(L("update SERVICOFIXO set COMPETFINALVALID = ? "
                                 "where CODIGOESCRIT = ? and CODIGOCLIENTE = ? and COMPETINICIALVALID <= ? "
                                 "and (COMPETFINALVALID is null or COMPETFINALVALID > ?)"),
                               {baixa, codigoEscrit, codigoCliente, baixa, baixa}, con);
    // Empty when no service starts after the closing date, which the caller takes as nothing to
    // report.
    return naoBaixados.join(L("\r\n"));
}

// ---------------------------------------------------------------- entity

TnRecursoDM TKalvoDMServicoContrato::Recurso()
{
    TnRecursoDM r;
    r.Tabela = L("SERVICOCONTRATO");
    r.Caption = L("Contratos Clientes");
    r.CadCons = L("KalvoDCServicoContrato");
    r.Relatorios = {L("KalvoRRContrato")};
    r.DefAdic.Ordem = L("CodigoEscrit, CodigoCliente");
    r.Menu({7}, L("01 Cadastros\\20 Clientes"), L("Contratos Clientes"), 30);

    r.Campo(L("CODIGOESCRIT"))
        .Label(L("Escritório"))
        .Requerido()
        .Dicionario(L("CODIGOESCRIT"))
        .Lookup(L("TnMobDCEscritorio"), L("CODIGOESCRIT"), L("NOME"))
        .Faixa(1, 9999);
    // The exit handler is given by name as text and must match the method that copies the client's
    // defaults.
    r.Campo(L("CODIGOCLIENTE"))
        .Label(L("Cliente"))
        .Requerido()
        .Dicionario(L("CODIGOCLIENTE"))
        .Lookup(L("KalvoDCCliente"), L("CODIGOCLIENTE"), L("RAZAOSOCIALCLIENTE"))
        .Faixa(1, 999999999)
        .AoSair(L("nClientDataSetCODIGOCLIENTEDefIntExit"));
    // Each entry is the caption followed by the stored value, which fits the one-character columns
    // of the flags.
    const QStringList simNao = {L("Não=0"), L("Sim=1")};
    r.Campo(L("IRRF")).Label(L("Retém IRRF")).Requerido().Dicionario(L("IRRF")).Combo(simNao);
    r.Campo(L("PIS")).Label(L("Retém PIS")).Requerido().Dicionario(L("CLIENTE_PIS")).Combo(simNao);
    r.Campo(L("COFINS")).Label(L("Retém COFINS")).Requerido().Dicionario(L("COFINS")).Combo(simNao);
    r.Campo(L("CSLL")).Label(L("Retém CSLL")).Requerido().Dicionario(L("CSLL")).Combo(simNao);
    r.Campo(L("INSS")).Label(L("Retém INSS")).Requerido().Dicionario(L("INSS")).Combo(simNao);
    r.Campo(L("HONORARIOBALANCO"))
        .Label(L("Honorário Balanço"))
        .Requerido()
        .Dicionario(L("HONORARIOBALANCO"))
        .Combo(simNao);
    r.Campo(L("CODIGOCAIXACONTA"))
        .Label(L("Conta Caixa"))
        .Requerido()
        .Dicionario(L("CODIGOCAIXACONTA"))
        .Lookup(L("KalvoDCCaixaConta"), L("CODIGOCAIXACONTA"), L("DESCRCAIXACONTA"));
    {
        TnCampoRecurso &c = r.Campo(L("DIAVCTO"))
                                .Label(L("Número Dias Vencimento"))
                                .Requerido()
                                .Dicionario(L("DIAVCTO"))
                                .Padrao(L("1"));
        c.Definicao.Hint = L("Número de dias, a partir da data base, para gerar o vencimento");
    }
    // The kind changes what DIAVCTO may hold: for 1 and 2, the fixed days, ValidarDado refuses day
    // 0.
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
    {
        TnCampoRecurso &c =
            r.Campo(L("CFPS")).Label(L("CFPS")).Lookup(L("DrunvelDCServicoMunicipal"), L("CODIGO"), L("CODIGO"));
        c.Definicao.Hint = L("Código Municipal");
    }
    {
        // Not marked as required either: ConfigurarAutoValor fills in "E" when it is blank.
        TnCampoRecurso &c = r.Campo(L("LOCALPRESTACAOSERVICO"))
                                .Label(L("Local Prestação Serviço"))
                                .Combo({L("Escritório=E"), L("Cliente=C")});
        c.Definicao.Hint = L("Local onde a Prestação de Serviços efetivamente foi realizada");
    }
    r.Campo(L("DATABAIXACLIENTE"))
        .Label(L("Data Baixa Cliente"))
        .Dicionario(L("DATABAIXACLIENTE"))
        .Controle(ntcActData);
    r.Campo(L("OBSERVBAIXACLIENTE")).Label(L("Observação Baixa")).Dicionario(L("OBSERVBAIXACLIENTE"));
    {
        TnCampoRecurso &c = r.Campo(L("DETALHCONTRATO")).Label(L("Contrato")).Controle(ntcDBRichEditJedi);
        c.Definicao.Hint = L("Inserir detalhes sobre o contrato");
    }
    {
        TnCampoRecurso &c = r.Campo(L("OBSERVCONTRATO")).Label(L("Observação"));
        c.Definicao.Hint = L("Inserir observações sobre o contrato");
    }
    return r;
}

void TKalvoDMServicoContrato::DepoisConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // These two columns, the contract's whole key, tie the detail pages to the current contract.
    const QString chaves = L("CODIGOESCRIT;CODIGOCLIENTE");
    const int pc = CriarPageControl();
    // Pages of classes other units register; the form shows each once its class is there.
    CriarDetalhe(L("TKalvoDMServicoContratoExcecaoISS"), chaves, L("Exceções ISS"), pc);
    CriarDetalhe(L("TKalvoDMServicoContratoExcecaoIRRF"), chaves, L("Exceções IRRF"), pc);
    CriarDetalhe(L("TKalvoDMServicoContratoExcecaoINSS"), chaves, L("Exceções INSS"), pc);
    CriarDetalhe(L("TKalvoDMServicoContratoDoc"), chaves, QString(), pc);
    CriarDetalhe(L("TKalvoDMSERVICOCONTRATOCUSTO"), chaves, QString(), pc);
    // Sets the state of CFPS for the opening of the form; later changes arrive through
    // ConfigurarCampo and the scroll event.
    SetarObrigCampoCFPS();
}

void TKalvoDMServicoContrato::ConfigurarAutoValor(TnField *sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    const TnDataSetState st = nClientDataSet()->State();
    TnField *local = Campo(L("LOCALPRESTACAOSERVICO"));
    // A field can be written only while the record is in edit or insert mode, hence the test of
    // the state. An older contract with a blank place also gets "E" once it is edited.
    if ((st == dsEdit || st == dsInsert) && local->AsString().trimmed().isEmpty())
        local->SetAsString(L("E"));
}

void TKalvoDMServicoContrato::ConfigurarCampo(TnField *sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // The check may query the database, so changes to other fields skip it; a call without a
    // sender does run it.
    if (!sender || sender->FieldName().compare(L("CODIGOESCRIT"), Qt::CaseInsensitive) == 0)
        SetarObrigCampoCFPS();
}

void TKalvoDMServicoContrato::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    const TnField *dia = Campo(L("DIAVCTO"));
    if (!dia->IsNull()) {
        const int d = dia->AsInteger();
        // A missing kind becomes -1, which matches neither fixed-day kind, so day 0 is not refused
        // on that ground.
        const int tipo = Campo(L("VENCIMENTOFIXOVAR"))->IsNull() ? -1 : Campo(L("VENCIMENTOFIXOVAR"))->AsInteger();
        // Accepts 0 to 31, 98 and 99. So 30 passes and 45 is refused, while 0 passes with kinds 0
        // and 3 but fails with 1 and 2.
        const bool foraDaFaixa = d < 0 || (d >= 32 && d != 98 && d != 99);
        const bool zeroEmDiaFixo = d == 0 && (tipo == 1 || tipo == 2);
        if (foraDaFaixa || zeroEmDiaFixo)
            throw EnField(L("DIAVCTO"), KalvoMensagens::KalvoSServicoContratoDiaVcto());
    }
    if (Campo(L("CODIGOCLIENTE"))->IsNull())
        throw EnField(L("CODIGOCLIENTE"), L("Informe o cliente do contrato."));
    if (Campo(L("CODIGOESCRIT"))->IsNull())
        throw EnField(L("CODIGOESCRIT"), L("Informe o escritório do contrato."));
}

void TKalvoDMServicoContrato::PadroesContexto()
{
    TnDMClientDataSet::PadroesContexto();
    const int escrit = nCodigoEscritAtivo();
    // Zero stands for no active office and leaves the field as it was.
    if (escrit != 0)
        Campo(L("CODIGOESCRIT"))->SetAsInteger(escrit);
}

void TKalvoDMServicoContrato::nClientDataSetCODIGOCLIENTEDefIntExit()
{
    // Limited to new records typed by a user, so that revisiting the field on a stored contract
    // does not replace its agreed terms.
    if (!Interativo() || nClientDataSet()->State() != dsInsert)
        return;
    const TnField *cliente = Campo(L("CODIGOCLIENTE"));
    const TnTableDef *tabela = TabelaCliente();
    if (cliente->IsNull() || !tabela)
        return;
    QStringList colunas;
    // Keeps the columns that the client table really declares; a name it lacks would make the
    // whole select fail.
    for (const QString &c : kPadroesCliente)
        if (tabela->FindColumn(c))
            colunas.append(c);
    if (colunas.isEmpty())
        return;
    Nutildb::TnSQLResult ds =
        Nutildb::AbrirSQL(L("select %1 from PESSOAFINCLIENTE where CODIGOPESSOAFIN = ?").arg(colunas.join(L(", "))),
                          {cliente->AsInteger()}, &Conexao());
    // An unknown client leaves what the contract already holds.
    if (ds->Eof())
        return;
    // Overwrites what is in these fields, nulls included: a client without DIAVCTO blanks the
    // default of 1, and the user has to fill it in again.
    for (const QString &c : colunas)
        Campo(c)->SetValue(ds->FieldByName(c)->Value());
}

void TKalvoDMServicoContrato::nClientDataSetAfterScroll()
{
    TnDMClientDataSet::nClientDataSetAfterScroll();
    // The next record may belong to another office, so the CFPS rule is worked out again.
    SetarObrigCampoCFPS();
}

void TKalvoDMServicoContrato::nDataSetProviderAfterUpdateRecord(TnDataSetProvider *sender, TnClientDataSet *source,
                                                                TnDelta &delta, TnUpdateKind kind)
{
    TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(sender, source, delta, kind);
    // Cleared before any return, so a deletion cannot leave the list of an earlier save to be
    // shown.
    FListaServicos.clear();
    if (kind == ukDelete)
        return;
    const int escrit = PegarValorDelta(delta, L("CODIGOESCRIT")).toInt();
    const int cliente = PegarValorDelta(delta, L("CODIGOCLIENTE")).toInt();

    // The place of service goes to the client record with the contract, in the same transaction.
    const TnDeltaField &local = delta.FieldByName(L("LOCALPRESTACAOSERVICO"));
    const TnTableDef *tabela = TabelaCliente();
    // An insert writes the place even if the delta does not mark it as changed; an update does so
    // on a change alone, which spares the client record needless writes.
    if ((kind == ukInsert || local.Changed()) && tabela && tabela->FindColumn(L("LOCALPRESTACAOSERVICO")))
        Nutildb::ExecutarSQLDireto(L("update PESSOAFINCLIENTE set LOCALPRESTACAOSERVICO = ? where CODIGOPESSOAFIN = ?"),
                                   {local.Value(), cliente}, &Conexao());

    // Runs on any insert or update, not just when the closing date changes, so services added
    // since the closing are caught at the next save. The list is kept for nClientDataSetAfterPost,
    // which shows it.
    FListaServicos = DarBaixaServicosFixos(escrit, cliente, PegarValorDelta(delta, L("DATABAIXACLIENTE")), &Conexao());
}

void TKalvoDMServicoContrato::nClientDataSetAfterPost()
{
    // The base call goes first, and the list is read once it has returned.
    TnDMClientDataSet::nClientDataSetAfterPost();
    if (Interativo() && !FListaServicos.trimmed().isEmpty())
        Ndialogs::nMessageDlg(L("Não foi possível dar baixa no(s) seguinte(s) Serviço(s) Fixo(s):\r\n"
                                "(data da baixa do cliente é menor que a data de início do contrato)\r\n\r\n") +
                                  FListaServicos,
                              mtError, {L("Ok")});
    // Emptied even when nobody is there to see the message, so the next post starts without it.
    FListaServicos.clear();
}

bool TKalvoDMServicoContrato::EscritEhFlorianopolisSC() const
{
    const TnField *escrit = Campo(L("CODIGOESCRIT"));
    if (!nClientDataSet()->Active() || escrit->IsNull())
        return false;
    // The office row has no city of its own in this query; it comes from the establishment joined
    // by company and establishment codes. State and city code must both match.
    return nDMSQLDataSet::PegarTemRegistro(
        L("ESCRITORIO E join ESTAB ES on ES.CODIGOEMPRESA = E.CODIGOEMPRESA and ES.CODIGOESTAB = E.CODIGOESTAB"),
        L("E.CODIGOESCRIT = ? and ES.SIGLAESTADO = ? and ES.CODIGOMUNIC = ?"), {escrit->AsInteger(), L("SC"), 88},
        &Conexao());
}

void TKalvoDMServicoContrato::SetarObrigCampoCFPS()
{
    // The order of the tests avoids the query when there is no form or no office. Without a form
    // the result is false, so CFPS is not made required in that case.
    const bool exigido = Form() && !Campo(L("CODIGOESCRIT"))->IsNull() && EscritEhFlorianopolisSC();
    // Set in both directions, so switching to an office elsewhere lifts the requirement. The value
    // already in the field is not cleared.
    Campo(L("CFPS"))->SetRequired(exigido);
    if (Form()) {
        EdEnabledField(L("CFPS"), exigido);
        EdRequiredField(L("CFPS"), exigido);
    }
}

void TKalvoDMServicoContrato::DoDepoisCriarFiltroCodigoMunicipal(QString &filtro) const
{
    // The joining "and" is added just when a filter is already there; with an empty one it would
    // leave the condition starting with "and".
    if (!filtro.trimmed().isEmpty())
        filtro += L(" and ");
    filtro += L("SIGLAESTADO = ") + Nutil::ValorParaSQL(L("SC"), &Conexao()) + L(" and CODIGOMUNIC = 88");
}

// The municipal service codes offered for CFPS are those of the office's city.
void TKalvoDMServicoContrato::FiltroLookup(const QString &campo, QString &condicao, QVariantList &params)
{
    // The base may have put its own condition in place, so the city is added to it rather than
    // replacing it. Its values go in as text, which is why params gets nothing here.
    TnDMClientDataSet::FiltroLookup(campo, condicao, params);
    if (campo.compare(L("CFPS"), Qt::CaseInsensitive) == 0 && EscritEhFlorianopolisSC())
        DoDepoisCriarFiltroCodigoMunicipal(condicao);
}

KALVO_REGISTER_CLASS(TKalvoDMServicoContrato);

// ---------------------------------------------------------------- browse

TnRecursoDM TKalvoDCServicoContrato::Recurso()
{
    TnRecursoDM r;
    r.TipoForm = ntfConGrid;
    r.Caption = L("Contratos Clientes");
    r.OrdemCaption = L("Contratos");
    r.CadCons = L("KalvoDMServicoContrato");
    r.nLogChanges = false;
    // The left join keeps contracts whose client has no person record, with the name columns null.
    // The e-mail comes from a subquery and not a join, so a client with three contacts of types 7
    // to 9 still gives one row, showing the lowest value in sort order, or null when there is
    // none.
    r.CommandText =
        L("select SC.CODIGOESCRIT, SC.CODIGOCLIENTE, C.NOME as RAZAOSOCIALCLIENTE, "
          "C.APELIDO as NOMEFANTASIACLIENTE, C.TIPOINSCFEDERAL as TIPOINSCR, C.INSCFEDERAL as INSCRFEDERAL, "
          "(select min(PC.VALOR) from PESSOACONTATO PC where PC.CODIGOPESSOAFIN = SC.CODIGOCLIENTE "
          "and PC.TIPOCONTATO between 7 and 9) as EMAILCLIENTE, "
          "SC.DATABAIXACLIENTE, SC.CFPS "
          "from SERVICOCONTRATO SC left join PESSOAFINANCEIRO C on C.CODIGOPESSOAFIN = SC.CODIGOCLIENTE "
          "order by SC.CODIGOESCRIT, SC.CODIGOCLIENTE");
    r.Menu({7}, L("01 Cadastros\\20 Clientes\\00 Consultas"), L("Contratos Clientes"), 14);
    r.DefAdic.Menus.last().criarMenu = false;
    r.Campo(L("CODIGOESCRIT")).Label(L("Escritório")).Tipagem(TnFieldType::Integer);
    r.Campo(L("CODIGOCLIENTE")).Label(L("Cliente")).Tipagem(TnFieldType::Integer);
    r.Campo(L("RAZAOSOCIALCLIENTE")).Label(L("Razão Social")).Tipagem(TnFieldType::String, 100).Largura(40);
    r.Campo(L("NOMEFANTASIACLIENTE")).Label(L("Nome Fantasia")).Tipagem(TnFieldType::String, 100).Largura(40);
    r.Campo(L("TIPOINSCR"))
        .Label(L("Inscrição"))
        .Tipagem(TnFieldType::SmallInt)
        .Largura(11)
        .Combo({L("CPF=1"), L("CNPJ=2"), L("CNO=3")});
    r.Campo(L("INSCRFEDERAL")).Label(L("Inscr. Federal")).Tipagem(TnFieldType::String, 18).Largura(18);
    r.Campo(L("EMAILCLIENTE")).Label(L("E-mail")).Tipagem(TnFieldType::String, 200).Largura(30);
    r.Campo(L("DATABAIXACLIENTE")).Label(L("Data Baixa")).Tipagem(TnFieldType::Date).Largura(60);
    r.Campo(L("CFPS")).Label(L("CFPS")).Tipagem(TnFieldType::String, 15);
    return r;
}

void TKalvoDCServicoContrato::AntesConfigurar(TnFormModel &form)
{
    TnDMClientDataSet::AntesConfigurar(form);
    Campo(L("CODIGOESCRIT"))->SetVisible(false);
    // FindField gives null for a column the dataset lacks, so this one is optional, unlike the two
    // reached through Campo.
    if (TnField *nome = nClientDataSet()->FindField(L("Nome")))
        nome->SetVisible(false);
    Campo(L("DATABAIXACLIENTE"))->SetDisplayLabel(L("Data Baixa"));
}

KALVO_REGISTER_CLASS(TKalvoDCServicoContrato);
