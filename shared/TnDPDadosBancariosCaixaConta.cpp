// Bank data of cash accounts: the rows the old issued cheques need, edited in a grid and written in one transaction.
#include "shared/TnDPDadosBancariosCaixaConta.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "shared/GarvetAcoes.h"

#include <limits>

// Lets the user complete bank, agency and account number for the cash accounts selected by the
// query below. DepoisConfigurar creates the columns and handlers and then calls Executar, which
// here loads the grid and writes nothing. Edits pass through OnFieldChange, which looks up the
// names and keeps the hidden Atualizar flag. actGravarExecute writes the rows back, started by the
// Gravar button or by closing the form. FCarregando stops the change handler from reacting to
// itself, and FGravouDB stops a second save on closing.
const char *TnDPDadosBancariosCaixaConta::SelectContas()
{
    return "select distinct CC.CODIGOCAIXACONTA, CC.CODIGOBANCO, CC.NUMEROAGENCIA, CC.NUMEROCONTA, CC.DIGITOCONTA "
           "from CAIXACONTA CC join CHEQUEEMITIDOBACKUP CE on CE.CODIGOCAIXACONTA = CC.CODIGOCAIXACONTA "
           "where CC.CODIGOBANCO is null or CC.NUMEROAGENCIA is null or CC.NUMEROCONTA is null "
           "order by CC.CODIGOCAIXACONTA";
}

void TnDPDadosBancariosCaixaConta::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7};
    m.categoria = L("02 Movimentos");
    m.caption = L("Dados Bancários da Conta Caixa");
    m.index = 5;
    m.criarMenu = false;
    d.Menus << m;
    Garvet::GerarActions(list, host, QStringLiteral("TnDPDadosBancariosCaixaConta"), d, PegarVerificaSelecao(), {7});
}

void TnDPDadosBancariosCaixaConta::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    SetTransacaoExecucao(false);
    npqPowerParam().SetCaption(L("Dados Bancários da Conta Caixa"));
    // A new module starts as not saved, which is what makes closing the form trigger the save.
    FGravouDB = false;
    SetActionGravar(true);
}

void TnDPDadosBancariosCaixaConta::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    FFormDados = qobject_cast<TnFrmGradeGarvet *>(form);
    if (!FFormDados)
        return;
    FFormDados->Caption = L("Dados Bancários da Conta Caixa");
    TnClientDataSet &t = FFormDados->kbmMemTable();
    // Executar appends its values by position, so the order of these nine columns and the order of
    // the values there must change together.
    Garvet::CriarColunas(t, {
                                {"CodigoCaixaConta", TnFieldType::Integer, 0, "Conta Caixa", 5},
                                {"DescrCaixaConta", TnFieldType::String, 50, "Descrição", 15},
                                {"CodigoBanco", TnFieldType::Integer, 0, "Banco", 5},
                                {"NomeBanco", TnFieldType::String, 60, "Nome Banco", 15},
                                {"NumeroAgencia", TnFieldType::Integer, 0, "Agência", 5},
                                {"NomeAgencia", TnFieldType::String, 60, "Nome Agência", 15},
                                {"NumeroConta", TnFieldType::LargeInt, 0, "Número Conta", 5},
                                {"DigitoConta", TnFieldType::String, 2, "Dígito", 5},
                                {"Atualizar", TnFieldType::SmallInt, 0, "Atualizar", 0},
                            });
    FFormDados->NaoEditaveis = {L("DescrCaixaConta"), L("NomeBanco"), L("NomeAgencia"), L("Atualizar")};
    // The flag is only for the program: it drives the row colour and tells actGravarExecute
    // whether a row may be written.
    t.FieldByName(L("Atualizar"))->SetVisible(false);
    t.FieldByName(L("NumeroConta"))->SetMinValue(0);
    // Account numbers may use the whole positive 64-bit range; a 32-bit field would stop at
    // 2147483647.
    t.FieldByName(L("NumeroConta"))->SetMaxValue(std::numeric_limits<qint64>::max());
    t.SetLogChanges(false);
    t.CreateDataSet();
    // The handler writes other fields of the same row, and those writes would call it again;
    // FCarregando makes such nested calls return at once.
    t.OnFieldChange = [this](TnField *f) {
        if (FCarregando)
            return;
        TnClientDataSet *ds = f->DataSet();
        const QString nome = f->FieldName();
        FCarregando = true;
        try {
            if (nome.compare(L("CodigoBanco"), Qt::CaseInsensitive) == 0) {
                // The flag follows the bank alone: a bank of 5 gives 1, while an emptied cell or 0
                // gives 0.
                const bool tem = !f->IsNull() && f->AsInteger() > 0;
                ds->FieldByName(L("Atualizar"))->SetAsInteger(tem ? 1 : 0);
                ds->FieldByName(L("NomeBanco"))
                    ->SetValue(Garvet::LerSeInformado("BANCO", "NOMEBANCO", "CODIGOBANCO = ?", {f->Value()}));
            }
            // An agency is looked up by bank and number together, so a change to either one makes
            // the name shown out of date. Changing the bank therefore refreshes both names.
            if (nome.compare(L("CodigoBanco"), Qt::CaseInsensitive) == 0 ||
                nome.compare(L("NumeroAgencia"), Qt::CaseInsensitive) == 0)
                ds->FieldByName(L("NomeAgencia"))
                    ->SetValue(Garvet::LerSeInformado(
                        "AGENCIA", "NOMEAGENCIA", "CODIGOBANCO = ? and NUMEROAGENCIA = ?",
                        {ds->FieldByName(L("CodigoBanco"))->Value(), ds->FieldByName(L("NumeroAgencia"))->Value()}));
        } catch (...) {
            // Without this reset a failed lookup would leave the flag set, and later edits would
            // no longer update names or Atualizar.
            FCarregando = false;
            throw;
        }
        FCarregando = false;
    };
    FFormDados->CorLinha = Garvet::CorVerdeSePositivo(FFormDados, L("Atualizar"));
    TnFrmGradeGarvet *grade = FFormDados;
    FFormDados->SetBotao(L("CodigoBanco"),
                         [grade] { Garvet::EscolherNaGrade(grade, L("TDrunvelDCBanco"), L("CodigoBanco")); });
    FFormDados->SetBotao(L("NumeroAgencia"),
                         [grade] { Garvet::EscolherNaGrade(grade, L("TDrunvelDCAgencia"), L("NumeroAgencia")); });
    FFormDados->SetBotao(L("Gravar"), [this] { actGravarExecute(); });
    // After a successful save FGravouDB is already true, so the close requested by
    // actGravarExecute does not save again.
    FFormDados->OnClose = [this] {
        if (!FGravouDB)
            actGravarExecute();
    };
    // Comes last, because the rows can only be loaded once the columns and the table exist.
    Executar();
}

void TnDPDadosBancariosCaixaConta::Executar()
{
    TnDMPowerParamTab::Executar();
    if (!FFormDados)
        return;
    TnClientDataSet &t = FFormDados->kbmMemTable();
    // Emptying first lets the method run again without showing the same accounts twice.
    Nutildb::EmptyDataSetCDS(&t);
    Nutildb::TnSQLResult fonte = Nutildb::AbrirSQL(L(SelectContas()));
    for (fonte->First(); !fonte->Eof(); fonte->Next()) {
        // The fields are read by position in the select list of SelectContas: 0 cash account, 1
        // bank, 2 agency, 3 account number, 4 digit.
        const QVariant cc = fonte->Fields(0)->Value();
        const QVariant banco = fonte->Fields(1)->Value();
        const QVariant agencia = fonte->Fields(2)->Value();
        const bool temBanco = !banco.isNull() && banco.toInt() > 0;
        // A null digit stays null instead of turning into empty text; any other loses its
        // surrounding blanks, so "7 " becomes "7".
        const QVariant digito =
            fonte->Fields(4)->Value().isNull() ? QVariant() : QVariant(fonte->Fields(4)->Value().toString().trimmed());
        // The last value is the starting flag, worked out here by the same rule as in the change
        // handler: 1 for a bank above 0, otherwise 0. Rows that already have a bank are thus
        // marked from the start.
        t.AppendRow({cc, Garvet::LerSeInformado("CAIXACONTA", "DESCRCAIXACONTA", "CODIGOCAIXACONTA = ?", {cc}), banco,
                     Garvet::LerSeInformado("BANCO", "NOMEBANCO", "CODIGOBANCO = ?", {banco}), agencia,
                     Garvet::LerSeInformado("AGENCIA", "NOMEAGENCIA", "CODIGOBANCO = ? and NUMEROAGENCIA = ?",
                                            {banco, agencia}),
                     fonte->Fields(3)->Value(), digito, temBanco ? 1 : 0});
    }
    // The cash account code is the key of the update in actGravarExecute, so an edit here would
    // send the bank data to another account.
    t.FieldByName(L("CodigoCaixaConta"))->SetReadOnly(true);
    t.FieldByName(L("CodigoBanco"))->SetRequired(true);
    t.First();
}

void TnDPDadosBancariosCaixaConta::actGravarExecute()
{
    TnDMPowerParamTab::actGravarExecute();
    if (!FFormDados)
        return;
    TnClientDataSet &t = FFormDados->kbmMemTable();
    // A row still in edit is posted first, so that the loop below sees what the user typed last.
    if (t.State() == dsEdit || t.State() == dsInsert)
        t.Post();
    TnDMConexao &con = nDMConexao();
    TnTransacao tr(con);
    // Every row must be marked, not just those the user touched. If rows 1 and 2 are updated and
    // row 3 has flag 0, the exception leaves before Commit, the first two updates are not
    // committed and FGravouDB stays false, so the user can complete the row and save again.
    for (int r = 0; r < t.RecordCount(); ++r) {
        auto v = [&](const char *c) { return t.ValueAt(r, t.FieldIndex(L(c))); };
        if (v("Atualizar").isNull() || v("Atualizar").toInt() == 0)
            throw EnException(
                L("Faltou informar os dados bancários da conta caixa %1").arg(v("CodigoCaixaConta").toInt()));
        // The values are bound by position: four new values, then the key of the where clause.
        Nutildb::ExecutarSQLDireto(
            L("update CAIXACONTA set CODIGOBANCO = ?, NUMEROAGENCIA = ?, NUMEROCONTA = ?, "
              "DIGITOCONTA = ? where CODIGOCAIXACONTA = ?"),
            {v("CodigoBanco"), v("NumeroAgencia"), v("NumeroConta"), v("DigitoConta"), v("CodigoCaixaConta")}, &con);
    }
    tr.Commit();
    // Set after the commit and before Fechar, because the OnClose handler reads it. With an empty
    // grid the loop does nothing and this point is reached too.
    FGravouDB = true;
    FFormDados->Fechar();
}

KALVO_REGISTER_CLASS(TnDPDadosBancariosCaixaConta);
KALVO_REGISTER_CLASS(TnFrmDPDadosBancariosCaixaConta);
