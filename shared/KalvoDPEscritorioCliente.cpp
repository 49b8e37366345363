// Client-code transfer: the dialog asks for as many clients as the offices lack codes for, and each is moved to
// the first free person code from 10000 by the person code change, all in one transaction.
#include "shared/KalvoDPEscritorioCliente.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/SQLDataSet.h"
#include "shared/GarvetAcoes.h"
#include "shared/GarvetArquivoLog.h"
#include "shared/KalvoDPTrocarCliente.h"

namespace
{
// Frees person codes up to 9999, the limit held in the constant below, by letting the user name
// the clients that give theirs up. DepoisConfigurar asks QuantidadeAMover how many are needed and
// prepares one empty grid row for each. Closing the form starts the run, and Executar checks the
// rows, asks for consent and hands each client to TKalvoDPTrocarCliente. The form, its memory
// table and FExecutou are shared by these steps, so DepoisConfigurar has to run before Executar
// finds any rows to work on.
constexpr int kMaiorCodigoEscritorio = 9999;
} // namespace

void TKalvoDPEscritorioCliente::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7};
    m.categoria = L("00 Cadastros");
    m.caption = L("Transferência Código do Cliente / Escritório");
    m.criarMenu = false;
    d.Menus << m;
    Garvet::GerarActions(list, host, QStringLiteral("TKalvoDPEscritorioCliente"), d, PegarVerificaSelecao(), {7});
}

void TKalvoDPEscritorioCliente::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // Questions come before the transfer's own transaction.
    SetTransacaoExecucao(false);
    npqPowerParam().SetCaption(L("Transferência Código do Cliente / Escritório"));
}

// The free codes are 9999 minus the persons already at or below 9999, and the result is the number
// of offices beyond them. With 12 offices and 9990 persons, 9 codes are free and 9 < 12, so the
// answer is 12 + 9990 - 9999 = 3. With 9 offices the comparison 9 < 9 fails and the answer is 0.
int TKalvoDPEscritorioCliente::QuantidadeAMover()
{
    const int escritorios = nDMSQLDataSet::PegarQtdRegistro(L("ESCRITORIO"), QString(), QString());
    const int pessoas = nDMSQLDataSet::PegarQtdRegistro(L("PESSOAFINANCEIRO"), QString(), L("CODIGOPESSOAFIN <= ?"),
                                                        {kMaiorCodigoEscritorio});
    return kMaiorCodigoEscritorio - pessoas < escritorios ? escritorios + pessoas - kMaiorCodigoEscritorio : 0;
}

void TKalvoDPEscritorioCliente::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    FForm = qobject_cast<TnFrmGradeGarvet *>(form);
    // With a form of another class the cast gives null, and the method leaves before the memory
    // table is set.
    if (!FForm)
        return;
    FForm->Caption = L("Transferência Código do Cliente / Escritório");
    FMemTable = &FForm->kbmMemTable();
    TnClientDataSet &t = *FMemTable;
    // Old columns are dropped first, so configuring the form again does not add the same fields
    // twice.
    t.Close();
    t.ClearFields();
    t.AddField(L("CodigoCliente"), TnFieldType::Integer)->SetDisplayLabel(L("Cliente"));
    TnField *razao = t.AddField(L("RAZAOSOCIALCLIENTE"), TnFieldType::String, 100);
    razao->SetDisplayLabel(L("Razão Social"));
    razao->SetDisplayWidth(200);
    FForm->NaoEditaveis = {L("RAZAOSOCIALCLIENTE")};
    t.SetLogChanges(false);
    t.CreateDataSet();
    // The limit is enforced when a row is posted: 9999 passes, 10000 is cleared from the cell and
    // refused. An empty code passes here, because the rows start out empty; Executar refuses it
    // later.
    t.BeforePost = [](TnClientDataSet *ds) {
        TnField *c = ds->FieldByName(L("CodigoCliente"));
        if (!c->IsNull() && c->AsInteger() > kMaiorCodigoEscritorio) {
            c->Clear();
            throw EnField(L("CodigoCliente"), L("O código do cliente deve ser menor ou igual a 9999."));
        }
    };
    // Keeps the name column in step with the code. The handler itself writes RAZAOSOCIALCLIENTE,
    // so the test on the field name stops that write from leading to another lookup. An emptied
    // code empties the name too.
    t.OnFieldChange = [](TnField *f) {
        if (f->FieldName().compare(L("CodigoCliente"), Qt::CaseInsensitive) != 0)
            return;
        TnField *nome = f->DataSet()->FieldByName(L("RAZAOSOCIALCLIENTE"));
        nome->SetValue(f->IsNull() ? QVariant()
                                   : nDMSQLDataSet::PegarValorCampo(L("PESSOAFINANCEIRO"), L("NOME"),
                                                                    L("CODIGOPESSOAFIN = ?"), {f->AsInteger()}));
    };

    const int n = QuantidadeAMover();
    // The number of rows tells the user how many clients to give, and Executar expects a code in
    // every one. When n is 0 the table stays empty and the grid is hidden.
    if (n > 0) {
        for (int i = 0; i < n; ++i)
            t.AppendRow({});
        t.First();
        Ndialogs::nShowMessage(
            L("Informe %1 cliente(s) com código menor ou igual a 9999 para ser(em) utilizado(s) na "
              "conversão de escritório(s).\r\nO cadastro deste(s) cliente(s) será(ão) transferido(s) "
              "para código(s) maior(es) que 9999.")
                .arg(n));
    }
    FForm->GradeVisivel = !t.IsEmpty();
    // Closing the form is what triggers the transfer. FExecutou keeps the close requested by
    // Executar itself from starting a second run.
    FForm->OnClose = [this] {
        if (!FExecutou)
            ExecutarExterno();
    };
    FForm->SetBotao(L("CodigoCliente"), [this] { BotaoCliente(); });
    FExecutou = false;
}

void TKalvoDPEscritorioCliente::BotaoCliente()
{
    const QVariant escolhido = Garvet::EscolherNoBrowse(L("TKalvoDCCliente"), L("CODIGOCLIENTE"));
    // A null choice leaves the current row as it was.
    if (escolhido.isNull() || !FMemTable)
        return;
    // The row is left in edit state here; Executar posts it if nothing else has done so before.
    FMemTable->Edit();
    FMemTable->FieldByName(L("CodigoCliente"))->SetValue(escolhido);
}

void TKalvoDPEscritorioCliente::Executar()
{
    TnDMPowerParam::Executar();
    if (FMemTable && FMemTable->Active()) {
        TnClientDataSet &t = *FMemTable;
        // Posting first brings a row still being edited into the data read below, and makes it
        // pass the 9999 check in BeforePost.
        if (t.State() == dsEdit || t.State() == dsInsert)
            t.Post();
        if (!t.IsEmpty()) {
            QList<int> clientes;
            // All the codes are gathered and checked before the transaction opens, so a wrong list
            // ends the run with the database untouched.
            for (int r = 0; r < t.RecordCount(); ++r) {
                const QVariant v = t.ValueAt(r, t.FieldIndex(L("CodigoCliente")));
                if (v.isNull())
                    throw EnException(L("Será necessário informar %1 cliente(s). Verifique").arg(t.RecordCount()));
                clientes << v.toInt();
            }
            // The search starts after the current position, so a match has an index of at least 1
            // and "not found" is -1; that is why > 0 is enough. For the list 5, 8, 5 the first
            // pass finds index 2 and throws.
            for (int i = 0; i < clientes.size(); ++i)
                if (clientes.indexOf(clientes.at(i), i + 1) > 0)
                    throw EnException(L("O cliente só pode ser informado uma única vez. Verifique!"));
            if (!Confirmar(L("O(s) Cliente(s) será(ão) transferido(s). Deseja continuar?")))
                Abort();

            const QString arquivo = Garvet::ArquivoIntegracaoFinFpr();
            // New lines are added to this text in memory only. The file is written after the
            // commit, so a transfer that fails halfway leaves no lines about clients that were not
            // moved.
            QString log = Garvet::LerArquivo(arquivo);
            TnDMConexao &con = nDMConexao();
            TnTransacao tr(con);
            for (int cliente : clientes) {
                // The free code is looked up inside the loop and on the transaction's connection,
                // so that a code given to an earlier client counts as taken for the next one.
                const qint64 novo = nDMSQLDataSet::PegarCodigoVago(L("PESSOAFINANCEIRO"), L("CODIGOPESSOAFIN"), 10000,
                                                                   QString(), {}, &con);
                std::unique_ptr<TnComponent> obj(CriarDMNovo(L("TKalvoDPTrocarCliente")));
                auto *troca = qobject_cast<TKalvoDPTrocarCliente *>(obj.get());
                if (!troca)
                    throw EnException(L("A troca de código de pessoa não está disponível."));
                // The user has already agreed to the whole list, so the question for each person
                // is switched off. This has to follow the creation of the object, whose
                // DataModuleCreate turns it on.
                troca->SetExibeMsg(false);
                troca->SetMsgTreeLista(GetMsgTreeLista());
                troca->Param(L("pCodigoCliente")).SetAsInteger(cliente);
                troca->Param(L("pCodigoClienteDest")).SetAsInteger(int(novo));
                troca->ExecutarExterno();
                log = Garvet::AcrescentarLinha(log, L("Cliente %1 renumerado para %2.").arg(cliente).arg(novo));
            }
            tr.Commit();
            Ndialogs::nShowMessage(L("Cliente(s) transferido(s) com sucesso!"));
            Garvet::GravarArquivo(arquivo, log);
        }
    }
    // Set before the form is closed, because the OnClose handler tests it. It is also reached when
    // the grid had no rows, which counts as a finished run; an exception above leaves it false.
    FExecutou = true;
    if (FForm)
        FForm->Fechar();
}

KALVO_REGISTER_CLASS(TKalvoDPEscritorioCliente);
KALVO_REGISTER_CLASS(TnFrmEscritorioCliente);
