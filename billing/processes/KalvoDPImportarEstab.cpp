// The import of head offices as clients, in one transaction: a failure keeps nothing and says how far it got.
#include "billing/processes/KalvoDPImportarEstab.h"

#include "billing/model/KalvoMensagens.h"
#include "billing/processes/KalvoServicoVariavelApoio.h"
#include "framework/core/Action.h"
#include "framework/core/Literal.h"
#include "framework/core/Registry.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/suite/PessoaEndereco.h"

using namespace KalvoMensagens;
namespace A = KalvoServicoVariavelApoio;

// Static, so the action can be listed without an instance. The class is named as text, so renaming
// it means changing this literal too.
void TKalvoDPImportarEstab::GerarPrincAction(TnActionList &list, int host)
{
    A::Acao(list, host, L("TKalvoDPImportarEstab"), L("01 Cadastros\\20 Clientes"),
            L("Importar Empresa Matriz para Clientes"), 35, true);
}

void TKalvoDPImportarEstab::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetTransacaoExecucao(false); // the run's own, so that a failure is reported with what it had done
    SetMsgTreeExibir(true);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Importar Empresa Matriz para Clientes"));
    // Not shown to the user: Executar reads it as an optional office code, and a blank value means
    // the companies of every office.
    p.Add({.Alias = L("pCodigoEscrit"), .ParType = npqptHidden});
    p.Add({.Alias = L("pCodigoCaixaConta"),
           .Caption = L("Caixa Conta"),
           .CtrlType = ntcLink,
           .Position = 1,
           .Requerid = true,
           .Dicionario = L("CODIGOCAIXACONTA"),
           .Consult = L("KalvoDCCaixaConta"),
           .ConsultFields = L("CODIGOCAIXACONTA")});
    p.Add({.Alias = L("pDiaVcto"),
           .Caption = L("Número Dias Vencimento"),
           .Position = 2,
           .Requerid = true,
           .Dicionario = L("DICINTEIRO2"),
           .Hint = L("Número de dias, a partir da data base, para gerar o vencimento")});
}

// Joins the two formatted parts with a space only when both exist. A blank number leaves the area
// code alone, and two blanks give an empty text, which Executar takes as "no telephone". A
// seven-digit "3334444" becomes "33334444" before it is formatted.
QString TKalvoDPImportarEstab::Telefone(const QString &ddd, const QString &numero)
{
    QString texto = ddd.trimmed().isEmpty() ? QString() : nFone::FormatarDDD(ddd);
    QString n = numero.trimmed();
    if (!n.isEmpty()) {
        if (n.size() < 8)
            n = n.rightJustified(8, u'3');
        if (!texto.isEmpty())
            texto += u' ';
        texto += nFone::FormatarTelefone(n);
    }
    return texto.trimmed();
}

// The two guards and the office check come before the transaction is opened, so leaving through
// them has written nothing. After that, any failure inside the loop undoes the whole import.
void TKalvoDPImportarEstab::Executar()
{
    TnDMPowerParam::Executar();
    PedirItens(); // each establishment made a client is an item
    // A single existing client is enough to stop the run. It ends with a warning, not an
    // exception.
    if (nDMSQLDataSet::PegarTemRegistro(L("PESSOAFINCLIENTE"), QString())) {
        MsgTree(tmAviso, KalvoSImpClienteExiste());
        return;
    }
    if (!nDMSQLDataSet::PegarTemRegistro(L("ESCRITORIO"), QString())) {
        MsgTree(tmAviso, L("Não existe escritórios cadastrados!"));
        return;
    }
    const int caixaConta = Param(L("pCodigoCaixaConta")).GetAsIntegerDef(0);
    const int diaVcto = Param(L("pDiaVcto")).GetAsIntegerDef(0);
    const QString escrit = Param(L("pCodigoEscrit")).GetAsString().trimmed();

    // The inner join to TIPOLOGRADOURO leaves out establishments whose street type has no row
    // there. The left join to EMPRESA keeps those without a company row, and their NOMEEMPRESA is
    // then null.
    QString sql = L("select es.CODIGOEMPRESA, es.CODIGOESTAB, es.NOMEFANTASIA, em.NOMEEMPRESA, tl.DESCRTIPOLOGRAD, "
                    "es.ENDERECOESTAB, es.NUMENDERESTAB, es.COMPLENDERESTAB, es.BAIRROENDERESTAB, es.SIGLAESTADO, "
                    "es.CODIGOMUNIC, es.CEPENDERESTAB, es.DDDFONE, es.NUMEROFONE, es.EMAIL, es.PAGINAINTERNET, "
                    "es.DATAINICIOATIV, es.TIPOINSCR, es.INSCRFEDERAL, es.INSCRESTAD from ESTAB es "
                    "join TIPOLOGRADOURO tl on tl.CODIGOTIPOLOGRAD = es.CODIGOTIPOLOGRAD "
                    "left join EMPRESA em on em.CODIGOEMPRESA = es.CODIGOEMPRESA ");
    QVariantList params;
    // The optional join has to be appended before the where clause below. Its single placeholder
    // is the only parameter of the query, so params is either empty or holds just the office code.
    if (!escrit.isEmpty()) {
        bool ok = false;
        const int codigo = escrit.toInt(&ok);
        if (!ok)
            throw EnField(L("pCodigoEscrit"), L("Escritório inválido: ") + escrit);
        sql += L("join ESCRITORIO e on e.CODIGOEMPRESA = es.CODIGOEMPRESA and e.CODIGOESCRIT = ? ");
        params << codigo;
    }
    // Only establishment 1 of a company is taken, so its other establishments never become clients
    // here.
    sql += L("where es.CODIGOESTAB = 1 order by es.CODIGOEMPRESA");
    const Nutildb::TnSQLResult estab = Nutildb::AbrirSQL(sql, params);
    ConfigurarProgressoTotal(0, estab->RecordCount() + 2, L("Importando registros..."));
    IncProgressoTotal();

    TnDMConexao &con = nDMConexao();
    int importadas = 0;
    bool avisouHomonimos = false;
    try {
        // Declared inside the try block so that it is destroyed during unwinding, before a handler
        // runs: the messages below are written when the rollback has already happened.
        TnTransacao t(con);
        const QDate hoje = QDate::currentDate();
        for (estab->First(); !estab->Eof(); estab->Next()) {
            // Both helpers read the row the cursor is on. v keeps a null as null for the insert
            // parameters, while s gives text for trimming, splitting and joining.
            auto v = [&](const char *c) { return estab->FieldByName(L(c))->Value(); };
            auto s = [&](const char *c) { return estab->FieldByName(L(c))->AsString(); };
            // The insert runs inside the callback with the candidate code, so the code is claimed
            // by the row itself, and the returned value is the one to use for the address,
            // contacts and client below. The upper limit is the largest 32-bit integer, so the
            // cast to int loses nothing.
            const int codigo = int(nDMSQLDataSet::nProximoCodigoSeguro(
                L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN"), QString(), {},
                [&](qint64 c) {
                    // A null company name falls back to the trade name, which also fills APELIDO
                    // in either case.
                    Nutildb::ExecutarSQLDireto(
                        L("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, CODIGOEMPRESA, CODIGOESTAB, NOME, APELIDO, "
                          "TIPOINSCFEDERAL, INSCFEDERAL, DTCADASTRO) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {c, v("CODIGOEMPRESA"), v("CODIGOESTAB"),
                         v("NOMEEMPRESA").isNull() ? v("NOMEFANTASIA") : v("NOMEEMPRESA"), v("NOMEFANTASIA"),
                         v("TIPOINSCR"), v("INSCRFEDERAL"), hoje});
                },
                {.low = 1, .high = 2147483647}));

            // Needs the code from the insert above, so the address can only follow the finance
            // person.
            TnPessoaEndereco endereco(codigo);
            endereco.TipoLogradouro = s("DESCRTIPOLOGRAD");
            endereco.Logradouro = s("ENDERECOESTAB");
            bool numeroOk = false;
            // Only a wholly numeric text is kept: " 120 " gives 120, while "S/N" or "12A" gives
            // null instead of 0.
            const int numero = s("NUMENDERESTAB").trimmed().toInt(&numeroOk);
            endereco.Numero = numeroOk ? QVariant(numero) : QVariant();
            endereco.Complemento = s("COMPLENDERESTAB");
            endereco.Bairro = s("BAIRROENDERESTAB");
            endereco.SiglaEstado = s("SIGLAESTADO");
            endereco.CodigoMunic = v("CODIGOMUNIC").toInt();
            endereco.Cep = s("CEPENDERESTAB");
            // Outside the savepoint used for the contacts, so an exception here cancels the whole
            // import.
            endereco.AtualizarOuInserirEndereco();

            // Contacts never fail the establishment: they are tried under a savepoint.
            {
                // One savepoint covers all contacts of the establishment: if the second e-mail
                // fails, the telephone and the first e-mail go too, but the person and the address
                // stay.
                TnSavepoint sp(con);
                try {
                    // Numbering restarts for each establishment, which works because its finance
                    // person was just created and has no contacts yet. With a telephone and two
                    // e-mails the codes are 1, 2 and 3.
                    int seq = 0;
                    auto contato = [&](int tipo, const QString &valor) {
                        Nutildb::ExecutarSQLDireto(
                            L("insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR, "
                              "MSN, EDOC, DTCADASTRO) values (?, ?, ?, ?, 0, 0, ?)"),
                            {codigo, ++seq, tipo, valor, hoje});
                    };
                    const QString fone = Telefone(s("DDDFONE"), s("NUMEROFONE"));
                    if (!fone.isEmpty())
                        contato(3, fone);
                    // The field may hold several addresses separated by ";". Blank parts, such as
                    // the one after a final ";", are skipped and use up no number.
                    for (const QString &email : s("EMAIL").split(u';'))
                        if (!email.trimmed().isEmpty())
                            contato(8, email.trimmed());
                    sp.Release();
                } catch (const EnException &) {
                    sp.RollbackTo();
                }
            }

            // Homonyms: the registration of several persons of the register is reported; the client keeps the
            // finance person just made.
            const Nutildb::TnSQLResult homonimos =
                Nutildb::AbrirSQL(L("select CODIGOPESSOA, NOMEPESSOA from PESSOA where INSCRFEDERAL = ? "
                                    "order by CODIGOPESSOA"),
                                  {v("INSCRFEDERAL")});
            // One match is the normal case and is not reported; a message needs at least two
            // persons with the same registration.
            if (homonimos->RecordCount() > 1) {
                // The general warning is shown once per run, ahead of the first case; each further
                // case adds only its own line.
                if (!avisouHomonimos)
                    MsgTree(tmAviso, KalvoSImpClientePessoa());
                avisouHomonimos = true;
                // Codes are zero-padded to a fixed width: company 37 shows as 0037, and person
                // 1234 below as 00001234.
                QString texto = QStringLiteral("%1").arg(v("CODIGOEMPRESA").toInt(), 4, 10, QLatin1Char('0')) +
                                L(" - ") + s("NOMEEMPRESA") + L("  (");
                for (homonimos->First(); !homonimos->Eof(); homonimos->Next())
                    texto += QStringLiteral("%1").arg(homonimos->FieldByName(L("CODIGOPESSOA"))->AsInteger(), 8, 10,
                                                      QLatin1Char('0')) +
                             L(" - ") + homonimos->FieldByName(L("NOMEPESSOA"))->AsString();
                MsgTree(tmInformacao, texto + u')');
            }

            // The client shares its code with the finance person, so it is inserted after it. The
            // fixed values are the default flags; only the cash account and the due days come from
            // the parameters.
            Nutildb::ExecutarSQLDireto(
                L("insert into PESSOAFINCLIENTE (CODIGOPESSOAFIN, PAGINAINTERNETCLIENTE, DATAINICIOATIVCLIENTE, "
                  "INSCRESTAD, PRODUTRURAL, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO, CODIGOCAIXACONTA, "
                  "DIAVCTO, "
                  "VCTOSABDOMFER, VENCIMENTOFIXOVAR, LOCALPRESTACAOSERVICO, SITUACAOCLIENTE) "
                  "values (?, ?, ?, ?, '0', '1', '1', '1', '1', '1', '1', ?, ?, 0, 0, 'E', '0')"),
                {codigo, v("PAGINAINTERNET"), v("DATAINICIOATIV"), v("INSCRESTAD"), caixaConta, diaVcto});
            ++importadas;
            ItemGravado();
            IncProgressoTotal();
        }
        // Reached only when every establishment went through; an empty result also ends here and
        // is reported as concluded.
        t.Commit();
    } catch (const EnAbort &) {
        // An abort is passed on to the caller instead of being reported as a failed import.
        throw;
    } catch (const EnException &e) {
        // Rolled back: none of the establishments stays.
        TnMsgTreeNode *no = MsgTree(tmErro, e.Message());
        // The cursor still stands on the row that failed, which gives the company code. If the
        // failure came after the last row, as in the commit, Eof is true and the code is left
        // blank.
        MsgTree(tmAviso,
                L("Importação cancelada na empresa %1; nenhum cliente foi gravado.")
                    .arg(estab->Eof() ? QString() : estab->FieldByName(L("CODIGOEMPRESA"))->AsString()),
                no);
        // Returning without rethrowing lets the run end normally, and skips the success message
        // and the refresh below.
        return;
    }
    MsgTree(tmSucesso, L("Concluído!"));
    // Done only after the commit, for the modules of the four kinds of records written here.
    for (const char *classe :
         {"TnMobDMPessoa", "TKalvoDMPessoaFinCliente", "TnMobDMPessoaContato", "TnMobDMPessoaEndereco"})
        AtualizarDM(L(classe));
}

KALVO_REGISTER_CLASS(TKalvoDPImportarEstab);
