// The import of persons as finance persons: codes taken in each person's transaction under the table's key (a
// retry only when another user took the code), contacts under savepoints so that their failure spares the person.
#include "billing/processes/KalvoDPImportarFornecedorCliente.h"

#include "billing/model/KalvoMensagens.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/ConclusaoAnteriores.h"
#include "framework/suite/PessoaEndereco.h"

using namespace KalvoMensagens;
namespace A = KalvoServicoVariavelApoio;

namespace
{

// The persons not yet finance persons, with the company and establishment of their federal registration: over the
// establishments whose registration is not an all-zero pattern, per registration the smallest company and,
// on its own, the smallest establishment.
const char *kSelectPessoas =
    "select PE.CODIGOPESSOA, PE.NOMEPESSOA, PE.TIPOINSCR, PE.INSCRFEDERAL, ES.CODIGOEMPRESA, ES.CODIGOESTAB, "
    "PE.NUMENDERPESSOA, PE.COMPLENDERPESSOA, PE.LOGRADPESSOA, PE.ENDERECOPESSOA, PE.BAIRROENDERPESSOA, "
    "PE.SIGLAESTADO, PE.CODIGOMUNIC, PE.CEPENDERPESSOA, PE.DDDFONE, PE.NUMEROFONE, PE.EMAIL "
    "from PESSOA PE left join (select INSCRFEDERAL, min(CODIGOEMPRESA) as CODIGOEMPRESA, "
    "min(CODIGOESTAB) as CODIGOESTAB from ESTAB where INSCRFEDERAL not like '%00.000.000/0000-00%' and "
    "INSCRFEDERAL not like '%000.000.000-00%' and INSCRFEDERAL not like '%00.000.000.000-0%' "
    "group by INSCRFEDERAL) ES on ES.INSCRFEDERAL = PE.INSCRFEDERAL "
    "where not exists (select 1 from PESSOAFINANCEIRO PF where PF.CODIGOPESSOA = PE.CODIGOPESSOA) and ";

// Accepts only a text that is a number as a whole: " 45 " gives 45, while "45-B" and an empty text
// give null, so that no false number 0 is stored.
QVariant NumeroOuNulo(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

} // namespace

// The class is named as text, so renaming it means changing this literal too.
void TKalvoDPImportarFornecedorCliente::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPImportarFornecedorCliente"), L("01 Cadastros\\20 Clientes"),
            L("Importar Fornecedores/Clientes"), 40);
}

void TKalvoDPImportarFornecedorCliente::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetTransacaoExecucao(false); // one transaction per person
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Importar Fornecedores/Clientes"));
    p.Add({.Alias = L("pCodigoPessoa"),
           .Caption = L("Pessoa"),
           .CtrlType = ntcLink,
           .Position = 1,
           .Requerid = true,
           .Consult = L("nMobDCPESSOA"),
           .ConsultFields = L("CODIGOPESSOA"),
           .ConsultMultSelect = true,
           .Hint = L("Informe os códigos dos fornecedores/clientes que deseja importar para o financeiro")});
}

// Drops at most one mark: "RUA:" gives "RUA", but "Av.," gives "Av.". An empty text comes back
// empty.
QString TKalvoDPImportarFornecedorCliente::Limpar(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.endsWith(u',') || t.endsWith(u'.') || t.endsWith(u':'))
        t.chop(1);
    return t;
}

// Two levels of handling: the inner try keeps a failure to its own person, while the outer one
// reports the count when something ends the whole run. The totals are shown on both ways out.
void TKalvoDPImportarFornecedorCliente::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each person asked for is an item: imported now, or by an earlier run
    // The results live in fields, so they are cleared here; otherwise a second run on the same
    // object would add to the counts and errors of the first.
    FListaErro.clear();
    FCountImportacao = 0;
    // The condition is written for the alias PE, which both queries below must therefore use. Its
    // text and its parameters belong together. It must not be empty, since the SQL it is appended
    // to ends in "and".
    const Nutilinclusao::TnCondicaoSQL filtro =
        Nutilinclusao::FilterInterval(L("PE.CODIGOPESSOA"), Param(L("pCodigoPessoa")).GetAsString());
    // Counted before the loop, or the persons imported by this run would be included. The
    // condition is the reverse of the "not exists" in the main query, so a selected person falls
    // into one or the other.
    FJaGravados =
        nDMSQLDataSet::PegarValorCampo(
            L("PESSOA PE"), L("count(*)"),
            L("exists (select 1 from PESSOAFINANCEIRO PF where PF.CODIGOPESSOA = PE.CODIGOPESSOA) and ") + filtro.sql,
            filtro.params)
            .toInt();
    ItemGravado(FJaGravados);
    TnDMConexao &con = nDMConexao();
    // Covers the query and the loop: persons committed before a break stay in the database, so
    // their number has to be reported even then.
    try {
        const Nutildb::TnSQLResult pessoas =
            Nutildb::AbrirSQL(L(kSelectPessoas) + filtro.sql + L(" order by PE.CODIGOPESSOA"), filtro.params);
        ConfigurarProgressoTotal(0, pessoas->RecordCount());
        for (pessoas->First(); !pessoas->Eof(); pessoas->Next()) {
            auto v = [&](const char *c) { return pessoas->FieldByName(L(c))->Value(); };
            auto s = [&](const char *c) { return pessoas->FieldByName(L(c))->AsString(); };
            const int codigoPessoa = v("CODIGOPESSOA").toInt();
            try {
                // Lives inside the inner try, so an exception destroys it, uncommitted, before the
                // handler adds the person to the error list.
                TnTransacao t(con);
                const QDate hoje = QDate::currentDate();
                const QVariant inscricao = v("INSCRFEDERAL");
                // Numbers the finance persons sharing one registration. With none, max is null,
                // toInt gives 0 and the sequence starts at 1; with a highest value of 2 the new
                // one gets 3. Persons committed earlier in this run count as well.
                const int sequencia = nDMSQLDataSet::PegarValorCampo(L("PESSOAFINANCEIRO"), L("max(SEQUENCIA)"),
                                                                     L("INSCFEDERAL = ?"), {inscricao})
                                          .toInt() +
                                      1;
                // The insert runs in the callback with the candidate code, and the returned code
                // is the one stored. Company and establishment stay null when the left join found
                // no establishment for the registration.
                const int codigo = int(nDMSQLDataSet::nProximoCodigoSeguro(
                    L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN"), QString(), {},
                    [&](qint64 c) {
                        Nutildb::ExecutarSQLDireto(L("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, CODIGOEMPRESA, "
                                                     "CODIGOESTAB, CODIGOPESSOA, "
                                                     "NOME, TIPOINSCFEDERAL, SEQUENCIA, INSCFEDERAL, DTCADASTRO) "
                                                     "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                                   {c, v("CODIGOEMPRESA"), v("CODIGOESTAB"), codigoPessoa,
                                                    v("NOMEPESSOA"), v("TIPOINSCR"), sequencia, inscricao, hoje});
                    },
                    {.low = 1, .high = 2147483647}));

                // Without a municipality or a street no address is written, and the person is
                // imported all the same.
                if (!v("CODIGOMUNIC").isNull() && !v("ENDERECOPESSOA").isNull()) {
                    TnPessoaEndereco endereco(codigo);
                    const QString tipo = Limpar(s("LOGRADPESSOA"));
                    // The type is cleaned before the comparison, so "R.", "r" and a blank all
                    // become "RUA", while "Av." is stored as "Av".
                    endereco.TipoLogradouro = tipo.isEmpty() || tipo.toUpper() == L("R") ? L("RUA") : tipo;
                    endereco.Logradouro = Limpar(s("ENDERECOPESSOA"));
                    endereco.Numero = NumeroOuNulo(s("NUMENDERPESSOA"));
                    endereco.Complemento = s("COMPLENDERPESSOA");
                    // A blank district is replaced by a default, so the address never goes in with
                    // an empty one.
                    const QString bairro = s("BAIRROENDERPESSOA").trimmed();
                    endereco.Bairro = bairro.isEmpty() ? L("Centro") : bairro;
                    endereco.SiglaEstado = s("SIGLAESTADO");
                    endereco.CodigoMunic = v("CODIGOMUNIC").toInt();
                    endereco.Cep = s("CEPENDERPESSOA");
                    endereco.AtualizarOuInserirEndereco();
                }

                // The next number is read from the table on each call instead of being counted in
                // memory, so it follows what the savepoints kept: after a saved telephone the
                // first e-mail gets 2, after a failed one it gets 1.
                auto contato = [&](int tipoContato, const QString &valor) {
                    const int seq = nDMSQLDataSet::PegarValorCampo(L("PESSOACONTATO"), L("max(CODIGOPESSOACONTATO)"),
                                                                   L("CODIGOPESSOAFIN = ?"), {codigo})
                                        .toInt() +
                                    1;
                    Nutildb::ExecutarSQLDireto(
                        L("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, "
                          "TIPOCONTATO, VALOR, MSN, EDOC, DTCADASTRO) values (?, ?, ?, ?, 0, 0, ?)"),
                        {codigo, seq, tipoContato, valor, hoje});
                };
                // Contacts never fail the person: each is tried under a savepoint.
                if (!s("NUMEROFONE").trimmed().isEmpty()) {
                    // The telephone has its own savepoint, closed before the e-mails begin, so its
                    // failure does not stop them from being tried.
                    TnSavepoint sp(con);
                    try {
                        // Area code and number are joined before formatting: "48" and "33334444"
                        // are passed on as "4833334444".
                        contato(3, nFone::FormatarTelefone(s("DDDFONE") + s("NUMEROFONE")));
                        sp.Release();
                    } catch (const EnException &) {
                        sp.RollbackTo();
                    }
                }
                if (!s("EMAIL").trimmed().isEmpty()) {
                    // Opened before the loop, so it covers the whole list: a failure at the second
                    // address also undoes the first, while the telephone above stays.
                    TnSavepoint sp(con);
                    try {
                        for (const QString &email : s("EMAIL").split(u';'))
                            if (!email.trimmed().isEmpty()) // a trailing ";" is no address
                                contato(7, email.trimmed());
                        sp.Release();
                    } catch (const EnException &) {
                        sp.RollbackTo(); // the e-mails of this person end at the failing one
                    }
                }
                // The counters move only after the commit, so a person whose commit fails is
                // listed as an error and not counted as imported.
                t.Commit();
                ++FCountImportacao;
                ItemGravado();
            } catch (const EnAbort &) {
                // An abort ends the whole run, unlike other failures, which cost only the current
                // person.
                throw;
            } catch (const EnException &e) {
                // Uses the name from the current row, so it has to run before the cursor moves on.
                FListaErro << KalvoSErroImportacaoPessoa(codigoPessoa, s("NOMEPESSOA"), e.Message());
            }
            // Outside the inner try, so a failed person advances the progress too.
            IncProgressoTotal();
        }
    } catch (...) {
        MsgTree(FCountImportacao == 0 ? tmAviso : tmSucesso, KalvoSRegistrosImportados(FCountImportacao));
        // Rethrows the same exception with its type intact, so the caller can still tell an abort
        // from an error.
        throw;
    }
    MsgTree(FCountImportacao == 0 ? tmAviso : tmSucesso, KalvoSRegistrosImportados(FCountImportacao));
    if (!FListaErro.isEmpty()) {
        // The single errors are hung under this node, which carries their number.
        TnMsgTreeNode *no = MsgTree(tmErro, KalvoSRegistrosNaoImportados(int(FListaErro.size())));
        for (const QString &erro : FListaErro)
            MsgTree(tmErro, erro, no);
        // Closes the item count. If 10 persons are selected, 3 of them present before, 5 imported
        // and 2 failing, ItemGravado has received 3 and then five single calls, and the 2 are
        // given here.
        ItensRecusados(int(FListaErro.size()));
    }
}

QString TKalvoDPImportarFornecedorCliente::TextoConclusao(const TnResultadoExecucao &r) const
{
    // Relies on FJaGravados as left by Executar, so that a run finding only persons imported
    // before can be worded as such.
    return nConclusaoComAnteriores(TnDMPowerParam::TextoConclusao(r), r, FJaGravados, L("nenhuma pessoa nova"));
}

KALVO_REGISTER_CLASS(TKalvoDPImportarFornecedorCliente);
