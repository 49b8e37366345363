// Change of a person's code: the two codes checked, an office's person, bank accounts, office row and cheques
// copied to the new code, and the renumbering of every reference, in one transaction.
#include "shared/KalvoDPTrocarCliente.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"
#include "shared/GarvetAcoes.h"
#include "shared/GarvetRenumeracao.h"

// Moves a finance person from one code to another, with extra work when that code also belongs to
// an office. DataModuleCreate declares the two parameters, and Executar reads them, asks for
// consent and opens the transaction. For an office, PrepararEscritorio first creates the rows
// under the new code; then the renumbering object, kept in FTrocarCodigo between runs, deals with
// the references. Exportar and Execucoes report from that same object. Another module can drive
// the run by setting the parameters and turning the question off.
TKalvoDPTrocarCliente::TKalvoDPTrocarCliente() = default;
// Defined here and not in the header, because the header only declares
// TnTrocarCodigoPessoaFinanceiro and unique_ptr needs the complete type to destroy it.
TKalvoDPTrocarCliente::~TKalvoDPTrocarCliente() = default;

void TKalvoDPTrocarCliente::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7, 51};
    m.categoria = L("15 Utilitários");
    m.caption = L("Trocar Código Pessoa");
    m.index = 135;
    d.Menus << m;
    Garvet::GerarActions(list, host, QStringLiteral("TKalvoDPTrocarCliente"), d, PegarVerificaSelecao());
}

void TKalvoDPTrocarCliente::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    // The confirmation is asked before any transaction opens: the run opens its own.
    SetTransacaoExecucao(false);
    // Each creation starts with the question on; a caller that wants a silent run must call
    // SetExibeMsg(false) afterwards.
    FExibeMsg = true;
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Trocar Código Pessoa"));
    // The aliases of both parameters are used as plain text by Executar here and by
    // TKalvoDPEscritorioCliente, so a changed name has to be changed in all these places.
    p.Add({.Alias = L("pCodigoCliente"),
           .Caption = L("Pessoa Origem"),
           .Position = 0,
           .Requerid = true,
           .Consult = L("nMobDCPESSOA"),
           .ConsultFields = L("CODIGOPESSOAFIN")});
    p.Add({.Alias = L("pCodigoClienteDest"),
           .Caption = L("Pessoa Destino"),
           .Position = 1,
           .Requerid = true,
           .Dicionario = L("CodigoCliente"),
           .Consult = L("nMobDCPESSOA"),
           .ConsultFields = L("CODIGOPESSOAFIN")});
}

QStringList TKalvoDPTrocarCliente::Exportar() const
{
    // Before the first run there is no renumbering object, so the answer is an empty list;
    // Execucoes gives 0 in the same case.
    return FTrocarCodigo ? FTrocarCodigo->Exportar() : QStringList();
}

int TKalvoDPTrocarCliente::Execucoes() const
{
    return FTrocarCodigo ? FTrocarCodigo->Execucoes() : 0;
}

// The office's person, bank accounts, office row and cheques under the new code;
// its other rows follow through the office copier.
void TKalvoDPTrocarCliente::PrepararEscritorio(int origem, int destino)
{
    TnDMConexao &con = nDMConexao();
    // Both checks come before the first insert. The new code must be unused, because the
    // statements below create a person and an office under it.
    if (origem == destino)
        throw EnException(L("Códigos de origem e destino devem ser diferentes!"));
    if (nDMSQLDataSet::PegarTemRegistro(L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN = ?"), {destino}, &con))
        throw EnException(L("Código de destino já existente. Favor escolher outro código!"));
    // The new code comes first and the old one second, in the order in which :PCODIGONOVO and
    // :PCODIGOANT appear in each statement below. A statement that names them the other way round
    // would need its own list.
    const QVariantList codigos = {destino, origem};
    // The row is built from the office, not copied from the old person: the name and nickname are
    // both the office's name. The left join lets an office without a person row through, and
    // COALESCE then supplies type 1 and an empty registration. The %1 takes the current-date
    // expression of the connected database's dialect.
    Nutildb::ExecutarSQLDireto(
        L("INSERT INTO PESSOAFINANCEIRO (CODIGOPESSOAFIN, CODIGOEMPRESA, CODIGOESTAB, CODIGOPESSOA, NOME, APELIDO, "
          "TIPOINSCFEDERAL, INSCFEDERAL, DTCADASTRO, SEQUENCIA) "
          "SELECT CAST(:PCODIGONOVO AS INTEGER), ES.CODIGOEMPRESA, ES.CODIGOESTAB, NULL, ES.NOMEESCRIT, ES.NOMEESCRIT, "
          "COALESCE(PF.TIPOINSCFEDERAL, 1), COALESCE(PF.INSCFEDERAL, ''), %1, 0 "
          "FROM ESCRITORIO ES LEFT JOIN PESSOAFINANCEIRO PF ON (PF.CODIGOPESSOAFIN = ES.CODIGOESCRIT) "
          "WHERE ES.CODIGOESCRIT = :PCODIGOANT")
            .arg(con.Dialect().CurrentDate()),
        codigos, &con);
    // Copies every bank account of the old code and changes only the person's code. An old code
    // with no accounts simply inserts nothing. The holder in CODIGOPESSOATITULAR is carried over
    // unchanged.
    Nutildb::ExecutarSQLDireto(
        L("INSERT INTO PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOPESSOATITULAR, TIPOCONTA, "
          "CODIGOAGENCIABANC, NRCONTABANC, DGCONTABANC, DSCONTABANC, DTABERTURA, LIMITE, PADRAO) "
          "SELECT CAST(:PCODIGONOVO AS INTEGER), PC.CODIGOCONTABANC, PC.CODIGOPESSOATITULAR, PC.TIPOCONTA, "
          "PC.CODIGOAGENCIABANC, PC.NRCONTABANC, PC.DGCONTABANC, PC.DSCONTABANC, PC.DTABERTURA, PC.LIMITE, PC.PADRAO "
          "FROM PESSOACONTABANC PC WHERE PC.CODIGOPESSOAFIN = :PCODIGOANT"),
        codigos, &con);
    // Inserts a second office row and leaves the old one in place, since the cheques and the
    // office copier below still work from the old code.
    Nutildb::ExecutarSQLDireto(
        L("INSERT INTO ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB, DATAINICIALFATUSU, "
          "DATAFINALFATUSU, CODIGOTRIBMUNICSERVICO) "
          "SELECT CAST(:PCODIGONOVO AS INTEGER), ES.NOMEESCRIT, ES.CODIGOEMPRESA, ES.CODIGOESTAB, "
          "ES.DATAINICIALFATUSU, "
          "ES.DATAFINALFATUSU, ES.CODIGOTRIBMUNICSERVICO FROM ESCRITORIO ES WHERE ES.CODIGOESCRIT = :PCODIGOANT"),
        codigos, &con);
    // The cheque table is optional: it has to be known to the schema and present in the connected
    // database, otherwise the statement would fail and end the whole change.
    if (TnSchema::Instance().Find(L("FPRCHEQUE")) && Garvet::TabelaExiste(L("FPRCHEQUE"), con))
        Nutildb::ExecutarSQLDireto(
            L("INSERT INTO FPRCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, CODIGOBANCO, CODIGOAGENCIABANC, CODIGOCONTABANC, "
              "NUMEROCHEQUE, DATAEMISSAO, NOMINAL, VALOR, SITUACAO, TIPOCHEQUE, NRCONTABANC, DGCONTABANC, "
              "DATAPREVISAO, STATUSCHEQUE, CODIGOCAIXACONTA) "
              "SELECT CAST(:PCODIGONOVO AS INTEGER), FC.CODIGOCHEQUE, FC.CODIGOBANCO, FC.CODIGOAGENCIABANC, "
              "FC.CODIGOCONTABANC, FC.NUMEROCHEQUE, FC.DATAEMISSAO, FC.NOMINAL, FC.VALOR, FC.SITUACAO, FC.TIPOCHEQUE, "
              "FC.NRCONTABANC, FC.DGCONTABANC, FC.DATAPREVISAO, FC.STATUSCHEQUE, FC.CODIGOCAIXACONTA "
              "FROM FPRCHEQUE FC WHERE FC.CODIGOESCRIT = :PCODIGOANT"),
            codigos, &con);
    // The list names the two office tables that already have their rows from the statements above,
    // so that they are not copied a second time.
    Garvet::CopiarEscritorio(origem, destino, con, {L("ESCRITORIO"), L("FPRCHEQUE")});
}

// The indexes stay as they are: the person index on the federal registration is
// not unique on the databases we run on, so nothing is switched off around the work.
void TKalvoDPTrocarCliente::Executar()
{
    TnDMPowerParam::Executar();
    // A refusal returns quietly before the transaction is opened, so nothing has changed and no
    // closing message is shown.
    if (FExibeMsg && !Confirmar(L("Confirma Troca de Código?")))
        return;
    // An unset parameter is read as 0.
    const int origem = Param(L("pCodigoCliente")).GetAsIntegerDef(0);
    const int destino = Param(L("pCodigoClienteDest")).GetAsIntegerDef(0);

    TnDMConexao &con = nDMConexao();
    TnTransacao t(con);
    // Must be asked before PrepararEscritorio and the renumbering, while the office is still found
    // under the old code. The answer also decides which message is shown at the end.
    const bool escritorio = nDMSQLDataSet::PegarTemRegistro(L("ESCRITORIO"), L("CODIGOESCRIT = ?"), {origem}, &con);
    if (escritorio)
        PrepararEscritorio(origem, destino);
    // The constructor takes the office flag second, while Clear takes it last. Both int and bool
    // convert silently, so swapped arguments would compile: a target of 12000 in the flag's place
    // would just become true. The object is reused, which lets its run count grow from one run to
    // the next.
    if (!FTrocarCodigo)
        FTrocarCodigo = std::make_unique<TnTrocarCodigoPessoaFinanceiro>(origem, escritorio, destino);
    else
        FTrocarCodigo->Clear(origem, destino, escritorio);
    FTrocarCodigo->Executar(con);
    // The messages come after the commit, so the user is not told of a change that did not reach
    // the database. An exception before this point skips both.
    t.Commit();
    if (escritorio)
        MsgTree(5, L("Escritório %1 renumerado para %2.").arg(origem).arg(destino));
    MsgTree(5, L("Concluído!"));
}

KALVO_REGISTER_CLASS(TKalvoDPTrocarCliente);
