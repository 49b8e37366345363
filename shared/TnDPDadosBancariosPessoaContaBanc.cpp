// Office per bank account: one row per distinct bank account of the cash accounts; the person names its office.
// The answers fill the form's map, which the conversion reads; nothing is written to the database.
#include "shared/TnDPDadosBancariosPessoaContaBanc.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "shared/GarvetAcoes.h"

// Builds a map from bank account to office, held in memory by the form. DepoisConfigurar prepares
// the grid and calls Executar to load the accounts; the user then gives each row an office code,
// checked as it is entered. When the form is shown, DoPaint can settle the matter alone, either
// because there are no accounts or because there is exactly one office. On closing, GravaDadosCDS
// copies the grid into the map, and Mapa returns it as text. FGravouCDS records that the map is
// complete, and FCarregando mutes the change handler while the code itself fills rows.
TnFrmDPDadosBancariosPessoaContaBanc::TnFrmDPDadosBancariosPessoaContaBanc()
    : FContaEscrit(std::make_unique<TnClientDataSet>())
{
    TnClientDataSet &m = *FContaEscrit;
    m.AddField(L("CodigoBanco"), TnFieldType::Integer);
    m.AddField(L("NumeroAgencia"), TnFieldType::Integer);
    m.AddField(L("NumeroConta"), TnFieldType::String, 20);
    m.AddField(L("DigitoConta"), TnFieldType::String, 2);
    m.AddField(L("CodigoEscrit"), TnFieldType::Integer);
    m.SetLogChanges(false);
    m.CreateDataSet();
    m.SetIndexFieldNames(L("CodigoBanco;NumeroAgencia;NumeroConta;DigitoConta"));
}

TnFrmDPDadosBancariosPessoaContaBanc::~TnFrmDPDadosBancariosPessoaContaBanc() = default;

// DISTINCT makes an account shared by several cash accounts appear once. One number above 0 is
// enough for a row: bank 5 with null agency and account is listed, while 0, 0 and null is not,
// since a comparison with null is not true in SQL.
const char *TnDPDadosBancariosPessoaContaBanc::SelectContas()
{
    return "SELECT DISTINCT CC.CODIGOBANCO, CC.NUMEROAGENCIA, CC.NUMEROCONTA, CC.DIGITOCONTA FROM CAIXACONTA CC "
           "where CC.CODIGOBANCO > 0 or CC.NUMEROAGENCIA > 0 or CC.NUMEROCONTA > 0 "
           "order by CC.CODIGOBANCO, CC.NUMEROAGENCIA, CC.NUMEROCONTA, CC.DIGITOCONTA";
}

void TnDPDadosBancariosPessoaContaBanc::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {7};
    m.categoria = L("02 Movimentos");
    m.caption = L("Converter Novo Financeiro - Vincular Código do Escritório com Contas Bancárias");
    m.index = 200;
    m.separador = true;
    m.criarMenu = false;
    d.Menus << m;
    Garvet::GerarActions(list, host, QStringLiteral("TnDPDadosBancariosPessoaContaBanc"), d, PegarVerificaSelecao(),
                         {7});
}

void TnDPDadosBancariosPessoaContaBanc::DataModuleCreate()
{
    TnDMPowerParamTab::DataModuleCreate();
    SetTransacaoExecucao(false);
    npqPowerParam().SetCaption(L("Converter Novo Financeiro - Vincular Código do Escritório com Contas Bancárias"));
    // The map of a new module counts as not yet filled, so closing the form will fill it.
    FGravouCDS = false;
}

void TnDPDadosBancariosPessoaContaBanc::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamTab::DepoisConfigurar(form);
    FFormDados = qobject_cast<TnFrmDPDadosBancariosPessoaContaBanc *>(form);
    if (!FFormDados)
        return;
    FFormDados->Caption = L("Associar Escritório");
    TnClientDataSet &t = FFormDados->kbmMemTable();
    // The rows in Executar are appended by position, so these eight columns and the values there
    // must keep the same order.
    Garvet::CriarColunas(t, {
                                {"CodigoBanco", TnFieldType::Integer, 0, "Banco", 5},
                                {"NomeBanco", TnFieldType::String, 60, "Nome Banco", 30},
                                {"NumeroAgencia", TnFieldType::Integer, 0, "Agência", 7},
                                {"NomeAgencia", TnFieldType::String, 60, "Nome Agência", 30},
                                {"NumeroConta", TnFieldType::LargeInt, 0, "Conta", 15},
                                {"DigitoConta", TnFieldType::String, 2, "DV", 15},
                                {"CODIGOESCRIT", TnFieldType::SmallInt, 0, "Escritório", 15},
                                {"Nome", TnFieldType::String, 100, "Nome", 50},
                            });
    FFormDados->NaoEditaveis = {L("NomeBanco"), L("NomeAgencia"), L("Nome")};
    t.SetLogChanges(false);
    t.CreateDataSet();
    t.OnFieldChange = [this](TnField *f) {
        // Only the office code matters here; leaving early for other fields also covers the
        // handler's own write to Nome.
        if (FCarregando || f->FieldName().compare(L("CODIGOESCRIT"), Qt::CaseInsensitive) != 0)
            return;
        TnField *nome = f->DataSet()->FieldByName(L("Nome"));
        // An emptied code is allowed while editing and empties the name; GravaDadosCDS is where a
        // row without an office is refused.
        if (f->IsNull()) {
            nome->Clear();
            return;
        }
        const QVariant lido =
            nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("NOMEESCRIT"), L("CODIGOESCRIT = ?"), {f->AsInteger()});
        if (lido.isNull()) {
            // The typed code is kept for the message before the cell is cleared. FCarregando is
            // set around the clearing so that the handler does not run again for it. If 77 is
            // typed and no such office is found, both cells end up empty and the message begins
            // with 77.
            const QString codigo = f->AsString();
            FCarregando = true;
            f->Clear();
            nome->Clear();
            FCarregando = false;
            throw EnField(L("CODIGOESCRIT"), codigo + L(" não é um código de escritório válido"));
        }
        nome->SetValue(lido);
    };
    FFormDados->CorLinha = Garvet::CorVerdeSePositivo(FFormDados, L("CODIGOESCRIT"));
    TnFrmGradeGarvet *grade = FFormDados;
    FFormDados->SetBotao(L("CODIGOESCRIT"),
                         [grade] { Garvet::EscolherNaGrade(grade, L("TnMobDCEmpresa"), L("CODIGOESCRIT")); });
    // Closing is the moment when the answers are gathered. The FGravouCDS test avoids filling the
    // map again once it is complete.
    FFormDados->OnClose = [this] {
        if (!FGravouCDS)
            GravaDadosCDS();
    };
    // DoPaint hangs on OnShow and not on the configuration, because it may close the form, which
    // has to be open by then.
    FFormDados->OnShow = [this] { DoPaint(); };
    // Called at the end, when the table and its columns are ready to take rows.
    Executar();
}

void TnDPDadosBancariosPessoaContaBanc::Executar()
{
    TnDMPowerParamTab::Executar();
    if (!FFormDados)
        return;
    TnClientDataSet &t = FFormDados->kbmMemTable();
    Nutildb::EmptyDataSetCDS(&t);
    // Set while rows are loaded so that appending them does not run the office lookup; the catch
    // block puts it back, since otherwise the handler would ignore the user's edits after a failed
    // load.
    FCarregando = true;
    try {
        Nutildb::TnSQLResult fonte = Nutildb::AbrirSQL(L(SelectContas()));
        for (fonte->First(); !fonte->Eof(); fonte->Next()) {
            const QVariant banco = fonte->Fields(0)->Value();
            const QVariant agencia = fonte->Fields(1)->Value();
            // The digit goes through toString, so a null becomes empty text and blanks around it
            // are removed. The two empty values at the end are the office code and its name, left
            // for the user.
            t.AppendRow({banco, Garvet::LerSeInformado("BANCO", "NOMEBANCO", "CODIGOBANCO = ?", {banco}), agencia,
                         Garvet::LerSeInformado("AGENCIA", "NOMEAGENCIA", "CODIGOBANCO = ? and NUMEROAGENCIA = ?",
                                                {banco, agencia}),
                         fonte->Fields(2)->Value(), fonte->Fields(3)->Value().toString().trimmed(), QVariant(),
                         QVariant()});
        }
    } catch (...) {
        FCarregando = false;
        throw;
    }
    FCarregando = false;
    t.First();
}

void TnDPDadosBancariosPessoaContaBanc::ExecutarExterno()
{
    TnDMPowerParamTab::ExecutarExterno();
}

void TnDPDadosBancariosPessoaContaBanc::DoPaint()
{
    if (!FFormDados)
        return;
    // The condition repeats the where clause of SelectContas and must change together with it. If
    // no cash account meets it, there is nothing to ask and the form closes with the cancel
    // result.
    if (!nDMSQLDataSet::PegarTemRegistro(L("CAIXACONTA"),
                                         L("CODIGOBANCO > 0 or NUMEROAGENCIA > 0 or NUMEROCONTA > 0"))) {
        FFormDados->Fechar(TnFrmGradeGarvet::mrCancel);
        return;
    }
    Nutildb::TnSQLResult escritorios = Nutildb::AbrirSQL(L("select CODIGOESCRIT from ESCRITORIO"));
    // With no office or with several the choice is left to the user and the form stays open.
    if (escritorios->RecordCount() != 1)
        return;
    const QVariant unico = escritorios->Fields(0)->Value();
    TnClientDataSet &t = FFormDados->kbmMemTable();
    const QVariant nome =
        nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("NOMEESCRIT"), L("CODIGOESCRIT = ?"), {unico});
    // The one office's name was read once above, so the handler is muted to save a lookup of the
    // same office for every row.
    FCarregando = true;
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        t.FieldByName(L("CODIGOESCRIT"))->SetValue(unico);
        t.FieldByName(L("Nome"))->SetValue(nome);
        t.Post();
    }
    FCarregando = false;
    t.First();
    // The map is not filled here: closing runs the OnClose handler, which calls GravaDadosCDS
    // while FGravouCDS is still false.
    FFormDados->Fechar();
}

void TnDPDadosBancariosPessoaContaBanc::GravaDadosCDS()
{
    if (!FFormDados)
        return;
    TnClientDataSet &t = FFormDados->kbmMemTable();
    TnClientDataSet &mapa = FFormDados->nContaEscrit();
    // Brings the row being edited into the data before the cursor moves to the first row.
    if (t.State() == dsEdit || t.State() == dsInsert)
        t.Post();
    t.First();
    // Starting from an empty map means that a repeated attempt does not add the same accounts
    // twice.
    Nutildb::EmptyDataSetCDS(&mapa);
    try {
        for (; !t.Eof(); t.Next()) {
            const TnField *escrit = t.FieldByName(L("CODIGOESCRIT"));
            const QString banco = t.FieldByName(L("CodigoBanco"))->AsString();
            const QString agencia = t.FieldByName(L("NumeroAgencia"))->AsString();
            const QString conta = t.FieldByName(L("NumeroConta"))->AsString();
            const QString digito = t.FieldByName(L("DigitoConta"))->AsString().trimmed();
            // Each account needs an office code of at least 1, so a null, 0 or a negative code
            // stops the copy. The message shows bank, agency, account and digit so that the user
            // can find the row.
            if (escrit->IsNull() || escrit->AsInteger() < 1)
                throw EnException(L("Faltou informar os dados do escritorio para:\r\nBanco = %1\r\nAgência = %2\r\n"
                                    "Conta/DV = %3-%4\r\n")
                                      .arg(banco, agencia, conta, digito));
            // The order follows the fields added in the form's constructor. The account number is
            // a number in the grid but text in the map, hence the value taken through AsString.
            mapa.AppendRow({t.FieldByName(L("CodigoBanco"))->Value(), t.FieldByName(L("NumeroAgencia"))->Value(),
                            conta.trimmed(), digito, escrit->AsInteger()});
        }
    } catch (...) {
        // Rows copied before the failure are dropped, so a reader finds either the complete map or
        // an empty one. FGravouCDS stays false, and the next close tries again.
        Nutildb::EmptyDataSetCDS(&mapa);
        throw;
    }
    FGravouCDS = true;
}

// Gives one line per account in the form bank;agency;account;digit=office. Bank 5, agency 12,
// account 3456, digit 7 and office 2 read as "5;12;3456;7=2". Without a form, or before the map is
// filled, the list is empty.
QStringList TnDPDadosBancariosPessoaContaBanc::Mapa() const
{
    QStringList out;
    if (!FFormDados)
        return out;
    TnClientDataSet &m = FFormDados->nContaEscrit();
    for (int r = 0; r < m.RecordCount(); ++r)
        out << QStringLiteral("%1;%2;%3;%4=%5")
                   .arg(m.ValueAt(r, 0).toString(), m.ValueAt(r, 1).toString(), m.ValueAt(r, 2).toString(),
                        m.ValueAt(r, 3).toString(), m.ValueAt(r, 4).toString());
    return out;
}

KALVO_REGISTER_CLASS(TnDPDadosBancariosPessoaContaBanc);
KALVO_REGISTER_CLASS(TnFrmDPDadosBancariosPessoaContaBanc);
