// Finance conversion: offices become persons, bank accounts move from cash accounts to the offices, chart accounts
// get their modality, the financial configuration, cheques, payables, cash entries and opening balances are brought
// over, and the old tables are retired once every step has finished. The last finished step is kept in VERSAO row
// 'V', committed with the step's own data, so that a failed run resumes at the failed step.
#include "shared/KalvoDPConverterFinanceiro.h"

#include "framework/contracts/CriarDMAs.h"
#include "framework/contracts/MigracaoFinanceira.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/SQLText.h"
#include "framework/data/Schema.h"
#include "shared/GarvetAcoes.h"
#include "shared/GarvetArquivoLog.h"
#include "shared/GarvetDialogo.h"
#include "shared/GarvetRenumeracao.h"
#include "shared/KalvoDPAssociarContaCaixaPlanoContas.h"
#include "shared/KalvoDPEscritorioCliente.h"
#include "shared/TnDPDadosBancariosCaixaConta.h"
#include "shared/TnDPDadosBancariosPessoaContaBanc.h"

#include <QDateTime>

namespace
{

// Must equal the number of the last Passo call in Executar. A step added at the end without
// raising it would let the old tables be retired before that step is recorded.
constexpr int kUltimoPasso = 11; // the progress number of step 12, the last recorded one
constexpr int kMaiorCodigoEscritorio = 9999;

TnDMConexao &Con()
{
    return nDMConexao();
}

bool Existe(const char *tabela)
{
    return Garvet::TabelaExiste(L(tabela), Con());
}

// The existence test comes first and cuts the expression short, so that a table missing from this
// database is not queried.
bool TemLinhas(const char *tabela)
{
    return Existe(tabela) && nDMSQLDataSet::PegarTemRegistro(L(tabela), QString());
}

// Updates the row if the key exists and inserts it if not. It opens no transaction of its own:
// Passo calls it inside the step's transaction, so progress and data are committed or lost
// together.
void GravarVersao(const QString &chave, const QString &dado)
{
    if (nDMSQLDataSet::PegarTemRegistro(L("VERSAO"), L("CHAVE = ?"), {chave}))
        Nutildb::ExecutarSQLDireto(L("update VERSAO set DADO = ? where CHAVE = ?"), {dado, chave});
    else
        Nutildb::ExecutarSQLDireto(L("insert into VERSAO (CHAVE, DADO) values (?, ?)"), {chave, dado});
}

// Shows a process's grid dialog; the process is freed afterwards.
template <class T> bool MostrarDialogo(const char *classe, const std::function<void(T &)> &depois = {})
{
    // The process stays owned here until the function returns, so the form and the optional
    // callback can still use it. A class that cannot be created, or is not of type T, ends in the
    // exception below.
    std::unique_ptr<TnComponent> obj(CriarDMNovo(L(classe)));
    T *p = qobject_cast<T *>(obj.get());
    if (!p)
        throw EnException(L("O diálogo %1 não está disponível.").arg(L(classe)));
    TnFrmGradeGarvet *form = Garvet::CriarFormGrade(*p);
    const bool ok = Garvet::MostrarModal(*form);
    if (depois)
        depois(*p);
    return ok;
}
} // namespace

// Prepares the in-memory map from cash account and office to the office's bank account code.
// GerarContasBancarias fills it, GarantirMapaCaixa rebuilds it on a resumed run, and
// ContaBancariaDoEscritorio reads it and adds the copies it makes.
TKalvoDPConverterFinanceiro::TKalvoDPConverterFinanceiro() : FContaBancCX(std::make_unique<TnClientDataSet>())
{
    TnClientDataSet &m = *FContaBancCX;
    m.AddField(L("CodigoCaixaConta"), TnFieldType::Integer);
    m.AddField(L("CodigoEscrit"), TnFieldType::Integer);
    m.AddField(L("CodigoContaBanc"), TnFieldType::Integer);
    m.SetLogChanges(false);
    m.CreateDataSet();
    m.SetIndexFieldNames(L("CodigoCaixaConta;CodigoEscrit"));
}

TKalvoDPConverterFinanceiro::~TKalvoDPConverterFinanceiro() = default;

// The list is one ahead of the progress numbers: progress 1 belongs to the second item and
// progress 11 to the twelfth. The first item is marked at the start of a run and the last only
// after the old tables are handled, so the order here must follow the order of the steps.
const QStringList &TKalvoDPConverterFinanceiro::Itens()
{
    static const QStringList itens = {L("DLL de Conversão"),
                                      L("Transferência Código do Cliente / Escritório"),
                                      L("Conversão de Escritórios"),
                                      L("Seleção escritório para geração de Contas Bancárias e Planos de Contas"),
                                      L("Geração de Contas Bancárias"),
                                      L("Ajustes Planos de Contas"),
                                      L("Associação Plano de Contas nas Contas Caixa"),
                                      L("Popular tabela FPRCFGFINANCEIRO"),
                                      L("Migrar Cheques Recebidos/Emitidos"),
                                      L("Migrar Contas a Pagar"),
                                      L("Geração de Transações no Caixa"),
                                      L("Migrar dados de CaixaPlanEscrit"),
                                      L("Renomear Tabelas Inutilizadas")};
    return itens;
}

QList<int> TKalvoDPConverterFinanceiro::ItensMarcados() const
{
    return FMarcados;
}

// Sorts a copy, so FMarcados keeps its own order. Items 3, 1 and 2 give "1;2;3", and no marked
// item gives an empty text.
QString TKalvoDPConverterFinanceiro::Marcados() const
{
    QList<int> ordem = FMarcados;
    std::sort(ordem.begin(), ordem.end());
    QStringList out;
    for (int i : ordem)
        out << QString::number(i);
    return out.join(u';');
}

void TKalvoDPConverterFinanceiro::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7};
    m.categoria = L("05 Utilitários\\");
    m.caption = L("Converter Novo Financeiro");
    m.index = 200;
    m.separador = true;
    m.criarMenu = false;
    d.Menus << m;
    Garvet::GerarActions(list, host, QStringLiteral("TKalvoDPConverterFinanceiro"), d, PegarVerificaSelecao(), {7});
}

void TKalvoDPConverterFinanceiro::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    // Each step opens its own transaction; dialogs are shown outside them.
    SetTransacaoExecucao(false);
    npqPowerParam().SetCaption(L("Converter Novo Financeiro"));
    FConvertido = false;
}

// Configuring the form clears the marks left by an earlier run; Executar then starts again from
// item 1.
void TKalvoDPConverterFinanceiro::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    FMarcados.clear();
}

// A missing row, or text that is not a whole number, counts as 0, which means that no step has
// finished and the conversion starts at the first one.
int TKalvoDPConverterFinanceiro::ProgressoGravado()
{
    bool ok = false;
    const int n =
        nDMSQLDataSet::PegarValorCampo(L("VERSAO"), L("DADO"), L("CHAVE = 'V'")).toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Runs before the first Passo, because it sets the step counter back to 1 and loads the last
// finished step. On the first run it creates row 'V' with '0' and commits it at once, so the row
// is there even if step 1 then fails.
void TKalvoDPConverterFinanceiro::CarregarProgresso()
{
    FIdItemConversaoAtual = 1;
    FIdUltimoItemConversaoExecutado = 0;
    if (nDMSQLDataSet::PegarTemRegistro(L("VERSAO"), L("CHAVE = 'V'"))) {
        FIdUltimoItemConversaoExecutado = ProgressoGravado();
        return;
    }
    TnTransacao t(Con());
    Nutildb::ExecutarSQLDireto(L("insert into VERSAO (CHAVE, DADO) values ('V', '0')"));
    t.Commit();
}

// Adds only the marks that are missing, so it can be called after each step, skipped or done,
// without listing an item twice.
void TKalvoDPConverterFinanceiro::MarcarAte(int item)
{
    for (int i = 1; i <= item; ++i)
        if (!FMarcados.contains(i))
            FMarcados << i;
}

// Runs one step or skips it when an earlier run has finished it. With 4 recorded, calls 1 to 4
// only mark their items and advance the counter, and call 5 does its work. An exception from
// either callback leaves Executar with the step unrecorded, so the next run starts with it.
void TKalvoDPConverterFinanceiro::Passo(int numero, const TnTrabalho &antes, const TnTrabalho &trabalho)
{
    // The calls in Executar must be numbered 1, 2, 3 and so on without a gap, since it is the
    // counter, not this argument, that is compared and recorded.
    Q_ASSERT(numero == FIdItemConversaoAtual);
    if (FIdUltimoItemConversaoExecutado < FIdItemConversaoAtual) {
        // This part runs before the transaction opens. Dialogs belong here: a transaction would
        // otherwise stay open while the user is choosing.
        if (antes)
            antes();
        // An empty lambda still passes this test and has its progress recorded. A step given no
        // work function at all would not be recorded.
        if (trabalho) {
            TnTransacao t(Con());
            trabalho();
            GravarVersao(L("V"), QString::number(FIdItemConversaoAtual));
            t.Commit();
            FIdUltimoItemConversaoExecutado = FIdItemConversaoAtual;
            // The log file is written only after the commit, so it does not report renumberings or
            // settings that were rolled back with a failed step.
            if (FLogPendente) {
                FLogPendente = false;
                Garvet::GravarArquivo(Garvet::ArquivoIntegracaoFinFpr(), FLog);
            }
        }
    }
    MarcarAte(FIdItemConversaoAtual + 1);
    ++FIdItemConversaoAtual;
}

void TKalvoDPConverterFinanceiro::Executar()
{
    TnDMPowerParam::Executar();
    // The backup of the cash-plan balances is the mark that lasts between sessions; FConvertido
    // covers a second run of this same object. Either one ends here, before VERSAO is read or
    // changed.
    if (FConvertido || Existe("CAIXAPLANESCRITBACKUP")) {
        Ndialogs::nMessageDlg(MsgJaConvertido(), mtInformation, {L("Ok")});
        return;
    }
    CarregarProgresso();
    FMarcados = {1};
    ConfigurarProgressoTotal(0, 13, L("Converter Novo Financeiro"));

    // Steps 2 to 12 run on every database we support: their statements are written for all of them.
    Passo(
        1, [this] { TransferirClientes(); }, [this] { ConferirClientes(); });
    Passo(2, {}, [this] { ConverterEscritorios(); });
    // Open company lists show the offices' new persons and codes.
    for (const char *c : {"TnMobDMEmpresa", "TnMobDCEmpresa"}) {
        // The offices are already committed at this point, so a list that cannot be refreshed is
        // only reported in the message tree and does not stop the conversion. This also runs when
        // step 2 was skipped.
        try {
            AtualizarDM(L(c));
        } catch (const EnException &e) {
            MsgTree(1, e.Message());
        }
    }
    // The dialog is the whole step. Its empty work function makes Passo record it, and an
    // exception from an incomplete choice prevents that.
    Passo(
        3, [this] { EscolherEscritorios(); }, [] {});
    // On a resumed run step 3 is skipped and there is no office map in memory, so steps 4 and 5
    // first make sure of it, showing the dialog again if needed.
    Passo(
        4, [this] { GarantirMapa(); }, [this] { GerarContasBancarias(); });
    Passo(
        5, [this] { GarantirMapa(); }, [this] { AjustarPlanos(); });
    Passo(
        6, [this] { AssociarPlanos(); }, [] {});
    // A step without work still records its progress, so that a resumed run starts exactly after it.
    Passo(7, {}, TemLinhas("FPRCFGFINANCEIRO") ? TnTrabalho([] {}) : TnTrabalho([this] { PopularCfgFinanceiro(); }));
    Passo(
        8,
        [this] {
            // The order matters: the missing bank data is asked for first, because
            // GarantirMapaCaixa matches cash accounts by bank, agency, number and digit.
            CompletarDadosBancarios();
            GarantirMapaCaixa();
        },
        [this] { MigrarCheques(); });
    // Rows in either payables table are enough to call the migration class. The test is made
    // before Passo is entered, also when the step will be skipped, and it tolerates missing
    // tables.
    Passo(9, {},
          TemLinhas("CONTAPAGAR") || TemLinhas("CONTAPAGA")
              ? TnTrabalho([this] { Migrar("CONTAPAGAR", "TKalvoMigracaoContasPagar"); })
              : TnTrabalho([] {}));
    Passo(10, {},
          TemLinhas("CAIXA") ? TnTrabalho([this] { Migrar("CAIXA", "TKalvoMigracaoFpr"); }) : TnTrabalho([] {}));
    // Only the existence of the table is tested: when it has no rows, MigrarSaldos finds nothing
    // to loop over and the step is still recorded.
    Passo(11, {}, Existe("CAIXAPLANESCRIT") ? TnTrabalho([this] { MigrarSaldos(); }) : TnTrabalho([] {}));

    // The old tables go only after every step has finished: a database whose
    // conversion stopped half way keeps them for the next run.
    if (ProgressoGravado() < kUltimoPasso) {
        MsgTree(1, L("A conversão não foi concluída: as tabelas antigas foram mantidas."));
        return;
    }
    // Reached only with all recorded steps finished. If a run stops while tables are being
    // retired, the next one skips the steps by their progress number and continues here.
    RenomearTabelas();
    FMarcados.clear();
    for (int i = 1; i <= Itens().size(); ++i)
        FMarcados << i;
    FConvertido = true;
    MsgTree(5, L("Conversão concluída."));
    Garvet::AbrirArquivo(Garvet::ArquivoIntegracaoFinFpr());
}

// ---------------------------------------------------------------- step 2

void TKalvoDPConverterFinanceiro::TransferirClientes()
{
    // The dialog is shown only when offices lack room. Its answer is not used: ConferirClientes
    // counts again afterwards and decides whether the step may finish.
    if (TKalvoDPEscritorioCliente::QuantidadeAMover() > 0)
        MostrarDialogo<TKalvoDPEscritorioCliente>("TKalvoDPEscritorioCliente");
}

// Offices need free person codes up to 9999: without them they would be numbered
// above it, so the step is not finished while the room is lacking.
void TKalvoDPConverterFinanceiro::ConferirClientes()
{
    const int faltam = TKalvoDPEscritorioCliente::QuantidadeAMover();
    if (faltam > 0)
        throw EnException(L("Ainda faltam códigos de pessoa livres até 9999 para %1 escritório(s): transfira os "
                            "clientes para códigos maiores que 9999.")
                              .arg(faltam));
}

// ---------------------------------------------------------------- step 3

void TKalvoDPConverterFinanceiro::ConverterEscritorios()
{
    // Gives each office a person of its own. An office whose code is free as a person code keeps
    // it; another one is given a new code, and its bank accounts and office data are copied to
    // that code. It runs inside the step's transaction, so a failure at one office undoes them
    // all.
    TnDMConexao &con = Con();
    // The text already in the log file is loaded so that new lines are added after it; Passo
    // writes the whole text back.
    FLog = Garvet::LerArquivo(Garvet::ArquivoIntegracaoFinFpr());
    // The left join reads the person that already holds the office's old code and takes its
    // registration type and number. When there is no such person, the new one gets type 1 and an
    // empty number. The %1 takes the database's own expression for the current date.
    const QString insert =
        L("INSERT INTO PESSOAFINANCEIRO (CODIGOPESSOAFIN, CODIGOEMPRESA, CODIGOESTAB, CODIGOPESSOA, NOME, APELIDO, "
          "TIPOINSCFEDERAL, INSCFEDERAL, DTCADASTRO, SEQUENCIA) "
          "SELECT CAST(:PCODIGONOVO AS INTEGER), ES.CODIGOEMPRESA, ES.CODIGOESTAB, NULL, ES.NOMEESCRIT, ES.NOMEESCRIT, "
          "COALESCE(PF.TIPOINSCFEDERAL, 1), COALESCE(PF.INSCFEDERAL, ''), %1, 0 "
          "FROM ESCRITORIO ES LEFT JOIN PESSOAFINANCEIRO PF ON (PF.CODIGOPESSOAFIN = ES.CODIGOESCRIT) "
          "WHERE ES.CODIGOESCRIT = :PCODIGOANT")
            .arg(con.Dialect().CurrentDate());
    // Offices whose code is free as a person code come first, so that they keep it.
    Nutildb::TnSQLResult cursor = Nutildb::AbrirSQL(
        L("SELECT ES.CODIGOESCRIT, PF.CODIGOPESSOAFIN FROM ESCRITORIO ES LEFT JOIN PESSOAFINANCEIRO PF "
          "ON ES.CODIGOESCRIT = PF.CODIGOPESSOAFIN "
          "ORDER BY CASE WHEN PF.CODIGOPESSOAFIN IS NULL THEN 0 ELSE 1 END, ES.CODIGOESCRIT"));
    // The codes are put in a list before the first insert, so the loop works on the offices as
    // they were and does not depend on the rows it adds.
    QList<QPair<int, bool>> escritorios;
    for (cursor->First(); !cursor->Eof(); cursor->Next())
        escritorios << qMakePair(cursor->Fields(0)->AsInteger(), !cursor->Fields(1)->IsNull());
    for (const auto &[escritorio, ocupado] : escritorios) {
        Q_UNUSED(ocupado);
        int novo = escritorio;
        // Asked again at each office's turn, so that persons inserted earlier in this loop count
        // as well. With persons 1, 2 and 5 and offices 3 and 5, office 3 comes first and keeps 3;
        // office 5 is taken, 1 to 3 are in use, and it becomes 4.
        if (nDMSQLDataSet::PegarTemRegistro(L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN = ?"), {escritorio})) {
            // The first code free both as a person and as an office.
            qint64 c = 1;
            for (;;) {
                c = nDMSQLDataSet::PegarCodigoVago(L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN"), c);
                if (!nDMSQLDataSet::PegarTemRegistro(L("ESCRITORIO"), L("CODIGOESCRIT = ?"), {c}))
                    break;
                // Steps past a code that belongs to an office; without it the search would find
                // the same code again and not end.
                ++c;
            }
            novo = int(c);
        }
        Nutildb::ExecutarSQLDireto(insert, {novo, escritorio});
        // An unchanged code had no person before, so there are no bank accounts to copy and no
        // office to renumber.
        if (novo == escritorio)
            continue;
        // The accounts keep their own codes and only the person code changes. The rows under the
        // old code stay, as they belong to the person who holds it.
        Nutildb::ExecutarSQLDireto(
            L("INSERT INTO PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOPESSOATITULAR, TIPOCONTA, "
              "CODIGOAGENCIABANC, NRCONTABANC, DGCONTABANC, DSCONTABANC, DTABERTURA, LIMITE, PADRAO) "
              "SELECT CAST(:PCODIGONOVO AS INTEGER), PC.CODIGOCONTABANC, PC.CODIGOPESSOATITULAR, PC.TIPOCONTA, "
              "PC.CODIGOAGENCIABANC, PC.NRCONTABANC, PC.DGCONTABANC, PC.DSCONTABANC, PC.DTABERTURA, PC.LIMITE, "
              "PC.PADRAO FROM PESSOACONTABANC PC WHERE PC.CODIGOPESSOAFIN = :PCODIGOANT"),
            {novo, escritorio});
        Garvet::CopiarEscritorio(escritorio, novo, con);
        FLog = Garvet::AcrescentarLinha(FLog, L("Escritório %1 renumerado para %2.").arg(escritorio).arg(novo));
        FLogPendente = true;
    }
}

// ---------------------------------------------------------------- steps 4 to 6

void TKalvoDPConverterFinanceiro::EscolherEscritorios()
{
    // The earlier dialog is dropped together with the pointer into its form, so that no pointer to
    // a freed table remains if this choice fails.
    FDialogoContas.reset();
    FnContaEscrit = nullptr;
    std::unique_ptr<TnComponent> obj(CriarDMNovo(L("TnDPDadosBancariosPessoaContaBanc")));
    auto *p = qobject_cast<TnDPDadosBancariosPessoaContaBanc *>(obj.get());
    if (!p)
        throw EnException(L("O diálogo de contas bancárias não está disponível."));
    // Ownership passes from the local pointer to the member once the type is known to be right.
    // The dialog has to outlive this method, because FnContaEscrit points to a table inside its
    // form.
    obj.release();
    FDialogoContas.reset(p);
    TnFrmGradeGarvet *form = Garvet::CriarFormGrade(*p);
    Garvet::MostrarModal(*form);
    auto *f = qobject_cast<TnFrmDPDadosBancariosPessoaContaBanc *>(form);
    // Without an office for every bank account the next steps would make no bank account for it.
    if (!p->GravouCDS() && !f->kbmMemTable().IsEmpty())
        throw EnException(L("Informe o escritório de cada conta bancária para continuar a conversão."));
    FnContaEscrit = &f->nContaEscrit();
}

// Shows the dialog only when this run has no map yet, as after resuming past step 3. It may open a
// window, so it is called from the part of a step that precedes the transaction.
void TKalvoDPConverterFinanceiro::GarantirMapa()
{
    if (!FnContaEscrit)
        EscolherEscritorios();
}

// Finds the office chosen for a bank account, or -1 when there is no map or no matching row.
// Number and digit are trimmed, so "1234 " finds "1234"; bank and agency are compared as they
// come. Locate moves the map's current row, from which the office is then read.
int TKalvoDPConverterFinanceiro::EscritorioDaConta(const QVariant &banco, const QVariant &agencia,
                                                   const QVariant &conta, const QVariant &digito) const
{
    if (!FnContaEscrit)
        return -1;
    const QVariantList chave = {banco, agencia, conta.toString().trimmed(), digito.toString().trimmed()};
    if (!FnContaEscrit->Locate(L("CodigoBanco;NumeroAgencia;NumeroConta;DigitoConta"), chave))
        return -1;
    return FnContaEscrit->FieldByName(L("CodigoEscrit"))->AsInteger();
}

// Makes one person bank account for each cash account that has all four bank fields and a chosen
// office, and notes its code in the map for the cheques. Accounts without an office are passed
// over.
void TKalvoDPConverterFinanceiro::GerarContasBancarias()
{
    Nutildb::TnSQLResult cursor = Nutildb::AbrirSQL(
        L("SELECT CC.CODIGOCAIXACONTA, CC.DESCRCAIXACONTA, CC.CODIGOBANCO, CC.NUMEROAGENCIA, CC.NUMEROCONTA, "
          "CC.DIGITOCONTA FROM CAIXACONTA CC WHERE CC.CODIGOBANCO IS NOT NULL AND CC.NUMEROAGENCIA IS NOT NULL AND "
          "CC.NUMEROCONTA IS NOT NULL AND CC.DIGITOCONTA IS NOT NULL ORDER BY CC.CODIGOCAIXACONTA"));
    TnClientDataSet &mapa = *FContaBancCX;
    for (cursor->First(); !cursor->Eof(); cursor->Next()) {
        const int caixa = cursor->Fields(0)->AsInteger();
        const QVariant banco = cursor->Fields(2)->Value(), agencia = cursor->Fields(3)->Value();
        const int escritorio =
            EscritorioDaConta(banco, agencia, cursor->Fields(4)->Value(), cursor->Fields(5)->Value());
        if (escritorio <= 0)
            continue;
        const QVariant agenciaBanc = nDMSQLDataSet::PegarValorCampo(
            L("AGENCIA"), L("CODIGOAGENCIABANC"), L("CODIGOBANCO = ? and NUMEROAGENCIA = ?"), {banco, agencia});
        // Only the first account of an office without a default becomes its default. If cash
        // accounts 10 and 20 both go to office 3, the first is inserted with 1 and the second,
        // which already finds that row, with 0.
        const int padrao =
            nDMSQLDataSet::PegarTemRegistro(L("PESSOACONTABANC"), L("CODIGOPESSOAFIN = ? and PADRAO = 1"), {escritorio})
                ? 0
                : 1;
        const QVariantList dados = {escritorio,
                                    agenciaBanc,
                                    cursor->Fields(4)->AsString().trimmed(),
                                    cursor->Fields(5)->AsString().trimmed(),
                                    cursor->Fields(1)->AsString().left(30),
                                    padrao};
        // Codes are numbered within the office by the filter. The lambda makes the insert with the
        // code it is handed, and the code returned goes into the map.
        const qint64 codigo = nDMSQLDataSet::nProximoCodigoSeguro(
            L("PESSOACONTABANC"), L("CODIGOCONTABANC"), L("CODIGOPESSOAFIN = ?"), {escritorio}, [&](qint64 c) {
                Nutildb::ExecutarSQLDireto(
                    L("insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOPESSOATITULAR, TIPOCONTA, "
                      "CODIGOAGENCIABANC, NRCONTABANC, DGCONTABANC, DSCONTABANC, DTABERTURA, LIMITE, PADRAO) "
                      "values (?, ?, ?, 1, ?, ?, ?, ?, null, null, ?)"),
                    {escritorio, c, escritorio, dados[1], dados[2], dados[3], dados[4], dados[5]});
            });
        if (!mapa.Locate(L("CodigoCaixaConta;CodigoEscrit"), {caixa, escritorio}))
            mapa.AppendRow({caixa, escritorio, int(codigo)});
    }
    // Set only after the whole loop, so that GarantirMapaCaixa does not take a half-filled map for
    // a complete one.
    FMapaCaixaDestaExecucao = true;
}

// Sets the modality of the chart accounts that cash accounts already use: 4 with office and bank
// account, or 1 with neither. When several cash accounts share a chart account, the one with the
// highest code is written last and decides.
void TKalvoDPConverterFinanceiro::AjustarPlanos()
{
    Nutildb::TnSQLResult cursor = Nutildb::AbrirSQL(
        L("SELECT CC.CODIGOCAIXACONTA, CC.CODIGOBANCO, CC.NUMEROAGENCIA, CC.NUMEROCONTA, CC.DIGITOCONTA, "
          "CC.CODIGOCAIXAPLANO FROM CAIXACONTA CC ORDER BY CC.CODIGOCAIXACONTA"));
    for (cursor->First(); !cursor->Eof(); cursor->Next()) {
        // Cash accounts without a chart account have nothing to update yet; they are the ones
        // offered in the association dialog of the next step.
        if (cursor->Fields(5)->IsNull())
            continue;
        const QVariant banco = cursor->Fields(1)->Value(), agencia = cursor->Fields(2)->Value();
        const QVariant conta = cursor->Fields(3)->Value(), digito = cursor->Fields(4)->Value();
        // The -1 for an unknown office is not tested here. It goes into the lookup below, and what
        // decides is whether a person bank account is found.
        const int escritorio = EscritorioDaConta(banco, agencia, conta, digito);
        QVariant agenciaBanc, contaBanc;
        if (!banco.isNull() && !agencia.isNull() && !conta.isNull() && !digito.isNull()) {
            agenciaBanc = nDMSQLDataSet::PegarValorCampo(L("AGENCIA"), L("CODIGOAGENCIABANC"),
                                                         L("CODIGOBANCO = ? and NUMEROAGENCIA = ?"), {banco, agencia});
            if (!agenciaBanc.isNull())
                contaBanc = nDMSQLDataSet::PegarValorCampo(
                    L("PESSOACONTABANC"), L("min(CODIGOCONTABANC)"),
                    L("CODIGOPESSOAFIN = ? and CODIGOAGENCIABANC = ? and NRCONTABANC = ? and DGCONTABANC = ?"),
                    {escritorio, agenciaBanc, conta.toString().trimmed(), digito.toString().trimmed()});
        }
        // A bank modality needs the office's bank account: without it the chart
        // account stays a cash account, with no person.
        const bool bancaria = !contaBanc.isNull();
        Nutildb::ExecutarSQLDireto(L("UPDATE FPRCONTA SET MODALIDADECONTA = ?, CODIGOPESSOACONTA = ?, CODIGOCONTABANC "
                                     "= ? WHERE CODIGOCONTA = ?"),
                                   {bancaria ? 4 : 1, bancaria ? QVariant(escritorio) : QVariant(),
                                    bancaria ? contaBanc : QVariant(), cursor->Fields(5)->Value()});
    }
}

// ---------------------------------------------------------------- step 7

void TKalvoDPConverterFinanceiro::AssociarPlanos()
{
    // With every cash account already associated there is nothing to show; Passo still records the
    // step.
    if (!nDMSQLDataSet::PegarTemRegistro(L("CAIXACONTA"), L("CODIGOCAIXAPLANO IS NULL")))
        return;
    // Row 'J' tells the chart-account entity opened from the dialog that it runs inside the conversion.
    {
        // A run that was cut off may have left the row behind, so it is deleted before the insert.
        // The commit comes before the dialog, so the row is already stored when the dialog's own
        // work begins.
        TnTransacao t(Con());
        Nutildb::ExecutarSQLDireto(L("delete from VERSAO where CHAVE = 'J'"));
        Nutildb::ExecutarSQLDireto(L("insert into VERSAO (CHAVE, DADO) values ('J', '1')"));
        t.Commit();
    }
    // Removes row 'J' on each way out, also when the dialog throws. It is declared after the
    // insert is committed, so it has a row to remove.
    struct Limpar {
        ~Limpar()
        {
            // The destructor can run while another exception is on its way, and one thrown out of
            // it would end the program; a database error here is therefore swallowed.
            try {
                TnTransacao t(Con());
                Nutildb::ExecutarSQLDireto(L("delete from VERSAO where CHAVE = 'J'"));
                t.Commit();
            } catch (const EnException &) {
            }
        }
    } limpar;
    MostrarDialogo<TKalvoDPAssociarContaCaixaPlanoContas>("TKalvoDPAssociarContaCaixaPlanoContas");
}

// ---------------------------------------------------------------- step 8

void TKalvoDPConverterFinanceiro::PopularCfgFinanceiro()
{
    // The default is the account of TIPOCONTA 2 with the lowest classification, or 0 when there is
    // none. It stands in for each account an office has not configured.
    const QVariant padraoLido = nDMSQLDataSet::PegarValorCampo(
        L("FPRCONTA"), L("CODIGOCONTA"),
        L("TIPOCONTA = 2 and CLASSIFCONTA = (select min(F2.CLASSIFCONTA) from FPRCONTA F2 where F2.TIPOCONTA = 2)"));
    const int padrao = padraoLido.isNull() ? 0 : padraoLido.toInt();
    FLog = Garvet::LerArquivo(Garvet::ArquivoIntegracaoFinFpr());
    Nutildb::TnSQLResult cfg = Nutildb::AbrirSQL(
        L("select CODIGOESCRIT, CODIGOCAIXAPLANORCTOMULTA, CODIGOCAIXAPLANORCTOJURO, CODIGOCAIXAPLANORCTODCTO, "
          "CODIGOCAIXAPLANORCTOTARIFA, CODIGOCAIXAPLANOPGTOMULTA, CODIGOCAIXAPLANOPGTOJURO, CODIGOCAIXAPLANOPGTODCTO "
          "from CFGESCRITORIO order by CODIGOESCRIT"));
    const bool temCaixa = Existe("CAIXA");
    for (cfg->First(); !cfg->Eof(); cfg->Next()) {
        const int escritorio = cfg->Fields(0)->AsInteger();
        // Takes the column by its position in the select, so adding or moving a column there
        // shifts the numbers passed in the insert below.
        auto conta = [&](int i) { return cfg->Fields(i)->IsNull() ? padrao : cfg->Fields(i)->AsInteger(); };
        QDate inicio;
        // The start date is the office's first cash entry, or today when it has none. The old cash
        // table may be missing, and then it is not queried.
        if (temCaixa) {
            const QVariant d =
                nDMSQLDataSet::PegarValorCampo(L("CAIXA"), L("min(DATALCTO)"), L("CODIGOESCRIT = ?"), {escritorio});
            if (!d.isNull())
                inicio = nValor::AsDate(d, L("DATALCTO"));
        }
        if (!inicio.isValid())
            inicio = QDate::currentDate();
        Nutildb::ExecutarSQLDireto(
            L("insert into FPRCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILFPR, CONTAMULTACRED, CONTAJUROSCRED, "
              "CONTADESCONTOCRED, CONTATARIFACRED, CONTAMULTADEB, CONTAJUROSDEB, CONTADESCONTODEB, CONTATARIFADEB, "
              "CODIGOHISTMULTACRED, CODIGOHISTJUROCRED, CODIGOHISTDESCONTOCRED, CODIGOHISTTARIFACRED, "
              "CODIGOHISTMULTADEB, CODIGOHISTJURODEB, CODIGOHISTDESCONTODEB, CODIGOHISTTARIFADEB, CODIGOHISTCRED, "
              "CODIGOHISTDEB, CODIGOHISTCONTCRED, CODIGOHISTCONTDEB, UTILCENTROCUSTO) "
              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
            {escritorio, inicio, conta(1), conta(2), conta(3), conta(4), conta(5), conta(6), conta(7), conta(4)});
    }
    // The notice is added once per run of this step, whether or not an office needed the default
    // account.
    FLog = Garvet::AcrescentarLinha(FLog, L("Utilizado uma conta padrão para as configurações gerais do escritório, "
                                            "verifique e corrija em: Configurações/Gerais do Escritório - Novo"));
    FLogPendente = true;
}

// ---------------------------------------------------------------- step 9

void TKalvoDPConverterFinanceiro::CompletarDadosBancarios()
{
    // Counts the issued cheques whose cash account lacks bank, agency or number. MigrarCheques
    // joins on bank and agency, so it would not read cheques of accounts without them; the dialog
    // lets the data be filled in first.
    const int n = nDMSQLDataSet::PegarQtdRegistro(
        L("CHEQUEEMITIDOBACKUP CE join CAIXACONTA CC on CC.CODIGOCAIXACONTA = CE.CODIGOCAIXACONTA"), QString(),
        L("CC.CODIGOBANCO is null or CC.NUMEROAGENCIA is null or CC.NUMEROCONTA is null"));
    if (n > 0)
        MostrarDialogo<TnDPDadosBancariosCaixaConta>("TnDPDadosBancariosCaixaConta");
}

// A resumed run did not make the cash-account map: it is rebuilt from the
// office of each bank account and the person bank accounts made for it.
void TKalvoDPConverterFinanceiro::GarantirMapaCaixa()
{
    // Nothing to do when step 4 ran in this run, or when there are no issued cheques, which are
    // the only ones that use the map.
    if (FMapaCaixaDestaExecucao || !nDMSQLDataSet::PegarTemRegistro(L("CHEQUEEMITIDOBACKUP"), QString()))
        return;
    GarantirMapa();
    Nutildb::TnSQLResult cursor = Nutildb::AbrirSQL(
        L("SELECT CC.CODIGOCAIXACONTA, CC.CODIGOBANCO, CC.NUMEROAGENCIA, CC.NUMEROCONTA, CC.DIGITOCONTA, "
          "AG.CODIGOAGENCIABANC FROM CAIXACONTA CC join AGENCIA AG on AG.CODIGOBANCO = CC.CODIGOBANCO and "
          "AG.NUMEROAGENCIA = CC.NUMEROAGENCIA WHERE CC.NUMEROCONTA IS NOT NULL AND CC.DIGITOCONTA IS NOT NULL "
          "ORDER BY CC.CODIGOCAIXACONTA"));
    for (cursor->First(); !cursor->Eof(); cursor->Next()) {
        const int caixa = cursor->Fields(0)->AsInteger();
        const int escritorio = EscritorioDaConta(cursor->Fields(1)->Value(), cursor->Fields(2)->Value(),
                                                 cursor->Fields(3)->Value(), cursor->Fields(4)->Value());
        if (escritorio <= 0)
            continue;
        // The lowest code is taken when the office has the same account more than once. The
        // aggregate gives null when there is none, and the cash account then stays out of the map.
        const QVariant conta = nDMSQLDataSet::PegarValorCampo(
            L("PESSOACONTABANC"), L("min(CODIGOCONTABANC)"),
            L("CODIGOPESSOAFIN = ? and CODIGOAGENCIABANC = ? and NRCONTABANC = ? and DGCONTABANC = ?"),
            {escritorio, cursor->Fields(5)->Value(), cursor->Fields(3)->AsString().trimmed(),
             cursor->Fields(4)->AsString().trimmed()});
        if (!conta.isNull() && !FContaBancCX->Locate(L("CodigoCaixaConta;CodigoEscrit"), {caixa, escritorio}))
            FContaBancCX->AppendRow({caixa, escritorio, conta});
    }
    FMapaCaixaDestaExecucao = true;
}

// Answers the bank account for a cheque in three ways: the pair is in the map; the cash account is
// known for another office, whose account is copied; or it is unknown and the result is null,
// which goes into the cheque. If cash account 10 belongs to office 3, a cheque of office 5 makes
// the copy.
QVariant TKalvoDPConverterFinanceiro::ContaBancariaDoEscritorio(int caixa, int escritorio)
{
    TnClientDataSet &mapa = *FContaBancCX;
    if (mapa.Locate(L("CodigoCaixaConta;CodigoEscrit"), {caixa, escritorio}))
        return mapa.FieldByName(L("CodigoContaBanc"))->Value();
    if (!mapa.Locate(L("CodigoCaixaConta"), caixa))
        return QVariant();
    // The cash account's bank account was made for another office: the office gets a copy of it.
    const int outro = mapa.FieldByName(L("CodigoEscrit"))->AsInteger();
    const int contaOutro = mapa.FieldByName(L("CodigoContaBanc"))->AsInteger();
    const bool padrao =
        nDMSQLDataSet::PegarTemRegistro(L("PESSOACONTABANC"), L("CODIGOPESSOAFIN = ? and PADRAO = 1"), {outro});
    const qint64 codigo = nDMSQLDataSet::nProximoCodigoSeguro(
        L("PESSOACONTABANC"), L("CODIGOCONTABANC"), L("CODIGOPESSOAFIN = ?"), {escritorio}, [&](qint64 c) {
            Nutildb::ExecutarSQLDireto(
                L("insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOPESSOATITULAR, TIPOCONTA, "
                  "CODIGOAGENCIABANC, NRCONTABANC, DGCONTABANC, DSCONTABANC, DTABERTURA, LIMITE, PADRAO) "
                  "select CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS INTEGER), PC.TIPOCONTA, "
                  "PC.CODIGOAGENCIABANC, "
                  "PC.NRCONTABANC, PC.DGCONTABANC, PC.DSCONTABANC, PC.DTABERTURA, PC.LIMITE, CAST(? AS INTEGER) "
                  "from PESSOACONTABANC PC where PC.CODIGOPESSOAFIN = ? and PC.CODIGOCONTABANC = ?"),
                {escritorio, c, escritorio, padrao ? 1 : 0, outro, contaOutro});
        });
    // The copy goes into the map, so the next cheque of the same cash account and office finds it
    // and no second copy is made.
    mapa.AppendRow({caixa, escritorio, int(codigo)});
    return int(codigo);
}

void TKalvoDPConverterFinanceiro::MigrarCheques()
{
    // Each cheque takes its own number within its office, in the order read.
    auto gravar = [](int escritorio, const std::function<void(qint64)> &inserir) {
        // Issued and received cheques share this numbering: an office's received cheques are
        // numbered after its issued ones, because they are written in the second loop.
        nDMSQLDataSet::nProximoCodigoSeguro(L("FPRCHEQUE"), L("CODIGOCHEQUE"), L("CODIGOESCRIT = ?"), {escritorio},
                                            inserir);
    };
    // Rows alike in all selected columns are written once, because of the distinct. The status is
    // translated on the way: 1 and 5 become 6, 6 becomes 3, and other values stay as they are.
    Nutildb::TnSQLResult emitidos = Nutildb::AbrirSQL(
        L("select distinct CE.CODIGOESCRIT, CC.CODIGOBANCO, AG.CODIGOAGENCIABANC, CE.NUMEROCHEQUEEMITIDO, "
          "CE.DATACHEQUEEMITIDO, CE.NOMINALEMITIDO, CE.VALORCHEQUEEMITIDO, CE.PREDATADOEMITIDO, CC.NUMEROCONTA, "
          "CC.DIGITOCONTA, case when CE.SITUACAOCHEMIT in (1, 5) then 6 when CE.SITUACAOCHEMIT = 6 then 3 "
          "else CE.SITUACAOCHEMIT end SITUACAOCHEMIT, CE.CODIGOCAIXACONTA from CHEQUEEMITIDOBACKUP CE "
          "join CAIXACONTA CC on CC.CODIGOCAIXACONTA = CE.CODIGOCAIXACONTA "
          "join AGENCIA AG on AG.CODIGOBANCO = CC.CODIGOBANCO and AG.NUMEROAGENCIA = CC.NUMEROAGENCIA "
          "order by CE.CODIGOESCRIT, CE.CODIGOCAIXACONTA, CE.NUMEROCHEQUEEMITIDO"));
    for (emitidos->First(); !emitidos->Eof(); emitidos->Next()) {
        TnClientDataSet &e = *emitidos;
        const int escritorio = e.Fields(0)->AsInteger();
        const QVariant conta = ContaBancariaDoEscritorio(e.Fields(11)->AsInteger(), escritorio);
        const QVariant numeroConta = e.Fields(8)->IsNull() ? QVariant() : QVariant(e.Fields(8)->AsString());
        const QVariant digito = e.Fields(9)->IsNull() ? QVariant() : QVariant(e.Fields(9)->AsString().trimmed());
        // Issued cheques are stored with type 1 and keep their cash account and bank account;
        // received ones get type 2 and neither of the two.
        gravar(escritorio, [&](qint64 c) {
            Nutildb::ExecutarSQLDireto(
                L("insert into FPRCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, CODIGOBANCO, CODIGOAGENCIABANC, CODIGOCONTABANC, "
                  "NUMEROCHEQUE, DATAEMISSAO, NOMINAL, VALOR, TIPOCHEQUE, NRCONTABANC, DGCONTABANC, DATAPREVISAO, "
                  "STATUSCHEQUE, CODIGOCAIXACONTA) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"),
                {escritorio, c, e.Fields(1)->Value(), e.Fields(2)->Value(), conta, e.Fields(3)->Value(),
                 e.Fields(4)->Value(), e.Fields(5)->Value(), e.Fields(6)->Value(), numeroConta, digito,
                 e.Fields(7)->Value(), e.Fields(10)->Value(), e.Fields(11)->Value()});
        });
    }
    // The status table differs from the one for issued cheques: here 5 becomes 1, 6 becomes 3 and
    // 7 becomes 5. The agency comes from the cheque itself, not from a cash account.
    Nutildb::TnSQLResult recebidos = Nutildb::AbrirSQL(L(
        "select CR.CODIGOESCRIT, CR.CODIGOBANCO, AG.CODIGOAGENCIABANC, CR.NUMEROCHEQUERECEBIDO, CR.DATACHEQUERECEBIDO, "
        "CR.NOMESAIDACHEQUE, CR.VALORCHEQUERECEBIDO, CR.PREDATADORECEBIDO, CR.NUMEROCONTA, case when "
        "CR.SITUACAOCHREC = 5 then 1 when CR.SITUACAOCHREC = 6 then 3 when CR.SITUACAOCHREC = 7 then 5 "
        "else CR.SITUACAOCHREC end SITUACAOCHREC from CHEQUERECEBIDOBACKUP CR "
        "join AGENCIA AG on AG.CODIGOBANCO = CR.CODIGOBANCO and AG.NUMEROAGENCIA = CR.NUMEROAGENCIA "
        "order by CR.CODIGOESCRIT, CR.SEQCHEQUERECEBIDO"));
    for (recebidos->First(); !recebidos->Eof(); recebidos->Next()) {
        TnClientDataSet &r = *recebidos;
        const int escritorio = r.Fields(0)->AsInteger();
        gravar(escritorio, [&](qint64 c) {
            Nutildb::ExecutarSQLDireto(
                L("insert into FPRCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, CODIGOBANCO, CODIGOAGENCIABANC, NUMEROCHEQUE, "
                  "DATAEMISSAO, NOMINAL, VALOR, TIPOCHEQUE, DATAPREVISAO, NRCONTABANC, STATUSCHEQUE) "
                  "values (?, ?, ?, ?, ?, ?, ?, ?, 2, ?, ?, ?)"),
                {escritorio, c, r.Fields(1)->Value(), r.Fields(2)->Value(), r.Fields(3)->Value(), r.Fields(4)->Value(),
                 r.Fields(5)->Value(), r.Fields(6)->Value(), r.Fields(7)->Value(), r.Fields(8)->Value(),
                 r.Fields(9)->Value()});
        });
    }
}

// ---------------------------------------------------------------- steps 10 to 12

// The payables and cash entries are moved by the financial module's migration
// classes, run inside the step's transaction. Without them the step cannot
// finish: the old rows would otherwise be retired unconverted.
void TKalvoDPConverterFinanceiro::Migrar(const char *tabela, const char *classe)
{
    // The table name serves only the message. The class is looked up by name when the step runs,
    // and the exception keeps the step unrecorded.
    if (!nClasseDisponivel(L(classe)))
        throw EnException(L("A migração dos dados de %1 (%2) não está disponível.").arg(L(tabela), L(classe)));
    CriarDMNovoAs<IKalvoMigracaoFinanceira>(L(classe))->Migrar();
}

void TKalvoDPConverterFinanceiro::MigrarSaldos()
{
    SetProgressoVisivel(true);
    Progresso().SetTextoParcial(L("Migrando dados de CaixaPlanEscrit para FprCaixa..."));
    // Read once before the loop, so all entries made from the balances carry the same time and
    // user.
    const QDateTime agora = QDateTime::currentDateTime();
    const int usuario = Con().CodigoUsuario();
    Nutildb::TnSQLResult saldos = Nutildb::AbrirSQL(
        L("select CODIGOESCRIT, DATASALDO, DESPESARECEITA, CODIGOCAIXAPLANO, SALDOINICIAL from CAIXAPLANESCRIT "
          "order by CODIGOESCRIT, CODIGOCAIXAPLANO"));
    for (saldos->First(); !saldos->Eof(); saldos->Next()) {
        TnClientDataSet &s = *saldos;
        const int escritorio = s.Fields(0)->AsInteger();
        // Each balance becomes a cash entry of origin 2, numbered on its own, with the expense/revenue sign turned
        // round.
        nDMSQLDataSet::nProximoCodigoSeguro(
            L("FPRCAIXA"), L("CODIGOCAIXA"), L("CODIGOESCRIT = ?"), {escritorio}, [&](qint64 c) {
                // The sign is turned by the minus: a DESPESARECEITA of 1 is stored as -1, and -1
                // as 1. The amount itself is copied unchanged.
                Nutildb::ExecutarSQLDireto(L("insert into FPRCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, "
                                             "TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA, CODIGOHISTCTB, "
                                             "VALORCAIXA, CODIGOUSUARIO, DATAHORALCTO) "
                                             "values (?, ?, ?, ?, ?, 2, 0, ?, ?, ?)"),
                                           {escritorio, c, s.Fields(1)->Value(), -s.Fields(2)->AsInteger(),
                                            s.Fields(3)->Value(), s.Fields(4)->Value(), usuario, agora});
            });
    }
}

// Each old table is kept as a copy named after it with "BACKUP" appended, and
// dropped only once the copy exists; the cash-plan balances go last, as their
// copy marks the conversion as finished.
void TKalvoDPConverterFinanceiro::RenomearTabelas()
{
    ConfigurarProgressoTotal(0, 4, L("Renomear Tabelas Inutilizadas"));
    for (const char *tabela : {"CONTAPAGA", "CONTAPAGAR", "CAIXA", "CAIXAPLANESCRIT"}) {
        IncProgressoTotal();
        // A table retired by an earlier run no longer exists and is passed over, so the loop can
        // be repeated after an interruption.
        if (!Existe(tabela))
            continue;
        const QString nome = L(tabela), copia = nome + L("BACKUP");
        // A table name cannot be passed as a parameter and is put into the statement text, so it
        // is checked before it is used there.
        nValidarIdentificador(nome, L("tabela"));
        Progresso().SetTextoParcial(L("Renomeando tabela %1...").arg(nome));
        // An existing copy is not overwritten, and the table is not dropped either, since the copy
        // may hold other rows than the table does now.
        if (Garvet::TabelaExiste(copia, Con())) {
            MsgTree(1, L("A tabela %1 já tem cópia (%2): mantida como está.").arg(nome, copia));
            continue;
        }
        // Each table has its own transaction, so a failure at one leaves the tables already
        // handled as they are.
        TnTransacao t(Con());
        Nutildb::ExecutarSQLDireto(L("create table %1 as select * from %2").arg(copia, nome));
        Nutildb::ExecutarSQLDireto(L("drop table %1").arg(nome));
        t.Commit();
    }
}

// Makes the class available by its name, the same text that GerarPrincAction passes for the menu
// action.
KALVO_REGISTER_CLASS(TKalvoDPConverterFinanceiro);
