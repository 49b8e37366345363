// The bulk configuration of the accounts' accounting tables.
#include "financial/ledger/FprDPConfigurarTabelasContabeis.h"

#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Hooks.h"
#include "framework/core/Literal.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/modules/DMClientDataSet.h"

void TnFprDPConfigurarTabelasContabeis::GerarPrincAction(TnActionList &list, int host)
{
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {51, 53, 54};
    m.categoria = L("01 Cadastros\\40 Contas / Centro de Custos");
    m.caption = L("Configurar Tabelas Contábeis");
    m.index = 11;
    d.Menus = {m};
    nGerarActionsRecurso(list, host, L("TnFprDPConfigurarTabelasContabeis"), d, QString());
}

void TnFprDPConfigurarTabelasContabeis::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    npqPowerParam().SetCaption(L("Configurar Tabelas Contábeis"));
    npqPowerParam().Add({.Alias = L("pTipo"),
                         .Caption = L("Tipo"),
                         .CtrlType = ntcComboBox,
                         .CtrlNameValues = L("Movimentação Financeira=1"),
                         .Requerid = true,
                         .Value = L("1")});
}

void TnFprDPConfigurarTabelasContabeis::Executar()
{
    TnDMPowerParam::Executar();
    FTipo = Param(L("pTipo")).GetAsIntegerDef(0);
    FCopiado.clear();
    FLinhas.clear();
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select C.CODIGOCONTA, C.CLASSIFCONTA, C.TIPOCONTA, C.DESCRCONTA, CT.CODIGOTABELACTB from FPRCONTA C left "
          "join FPRCONTATABELACTB CT on CT.CODIGOCONTA = C.CODIGOCONTA and CT.TIPOCONTACTB = ? order by "
          "C.CLASSIFCONTA, C.DESCRCONTA"),
        {FTipo});
    ConfigurarProgressoTotal(0, r->RecordCount(), L("Carregando Plano de Contas..."));
    for (r->First(); !r->Eof(); r->Next()) {
        const int tabela = r->Fields(4)->IsNull() ? 0 : r->Fields(4)->AsInteger();
        FLinhas.append({r->Fields(0)->AsInteger(), r->Fields(2)->AsInteger() == 1,
                        r->Fields(1)->AsString() + L("   ") + r->Fields(3)->AsString(), tabela, tabela});
        IncProgressoTotal();
    }
    FAlterado = false;
}

void TnFprDPConfigurarTabelasContabeis::Definir(int linha, int tabela)
{
    if (linha < 0 || linha >= FLinhas.size())
        return;
    if (tabela > 0) {
        const QVariant modulo =
            nDMSQLDataSet::PegarValorCampo(L("TABELACTB"), L("CODIGOMODULO"), L("CODIGOTABELACTB = ?"), {tabela});
        if (modulo.isNull() || modulo.toInt() != nHostModule() + 1)
            throw EnField(L("CODIGOTABELACTB"), L("Tabela não cadastrada ou inválida para o módulo atual."));
    }
    FLinhas[linha].Tabela = tabela;
    FAlterado = true;
    if (!FLinhas[linha].Sintetica)
        return;
    // A synthetic account's table goes to the accounts under it, up to the next synthetic account.
    FLinhas[linha].Tabela = 0;
    for (qsizetype i = linha + 1; i < FLinhas.size() && !FLinhas[i].Sintetica; ++i)
        FLinhas[i].Tabela = tabela;
}

void TnFprDPConfigurarTabelasContabeis::Limpar(int linha)
{
    if (linha >= 0 && linha < FLinhas.size() && FLinhas[linha].Tabela != 0)
        Definir(linha, 0);
}

void TnFprDPConfigurarTabelasContabeis::Copiar(int linha)
{
    if (linha >= 0 && linha < FLinhas.size() && FLinhas[linha].Tabela > 0)
        FCopiado = QString::number(FLinhas[linha].Tabela);
}

void TnFprDPConfigurarTabelasContabeis::Colar(int linha)
{
    if (!FCopiado.isEmpty())
        Definir(linha, FCopiado.toInt());
}

void TnFprDPConfigurarTabelasContabeis::Gravar()
{
    if (Ndialogs::nMessageDlg(L("Deseja aplicar as alterações?"), mtConfirmation, {L("Sim"), L("Não")}) != 0)
        return;
    TnTransacao tr(nDMConexao());
    Nutildb::ExecutarSQLDireto(L("delete from FPRCONTATABELACTB where TIPOCONTACTB = ?"), {FTipo});
    ConfigurarProgressoTotal(0, int(FLinhas.size()), L("Atualizando Plano de Contas..."));
    for (const TnLinha &l : FLinhas) {
        if (l.Tabela > 0)
            Nutildb::ExecutarSQLDireto(
                L("insert into FPRCONTATABELACTB (CODIGOCONTA, TIPOCONTACTB, CODIGOTABELACTB) values (?, ?, ?)"),
                {l.Conta, FTipo, l.Tabela});
        IncProgressoTotal();
    }
    tr.Commit();
    for (TnLinha &l : FLinhas)
        l.TabelaOriginal = l.Tabela;
    FAlterado = false;
}

QStringList TnFprDPConfigurarTabelasContabeis::Colunas() const
{
    return {L("CONTA"), L("SA"), L("CLASSIFDESCR"), L("CODIGOTABELACTB")};
}

QString TnFprDPConfigurarTabelasContabeis::Rotulo(const QString &campo) const
{
    const QString c = campo.toUpper();
    if (c == L("CONTA"))
        return L("Conta");
    if (c == L("SA"))
        return L("S/A");
    if (c == L("CLASSIFDESCR"))
        return L("Classificação / Descrição");
    return L("Tabela Contábil");
}

bool TnFprDPConfigurarTabelasContabeis::Editavel(const QString &campo) const
{
    return campo.compare(L("CODIGOTABELACTB"), Qt::CaseInsensitive) == 0;
}

QVariant TnFprDPConfigurarTabelasContabeis::Valor(int linha, const QString &campo) const
{
    if (linha < 0 || linha >= FLinhas.size())
        return QVariant();
    const TnLinha &l = FLinhas[linha];
    const QString c = campo.toUpper();
    if (c == L("CONTA"))
        return l.Conta;
    if (c == L("SA"))
        return l.Sintetica ? L("S") : QString();
    if (c == L("CLASSIFDESCR"))
        return l.ClassifDescr;
    if (c == L("CODIGOTABELACTB"))
        return l.Tabela ? QVariant(l.Tabela) : QVariant();
    return QVariant();
}

// Changed rows in green; synthetic rows on light grey are drawn by the window from S/A.
int TnFprDPConfigurarTabelasContabeis::Cor(int linha) const
{
    if (linha < 0 || linha >= FLinhas.size())
        return 0;
    return FLinhas[linha].Tabela != FLinhas[linha].TabelaOriginal ? 0x008000 : 0;
}

bool TnFprDPConfigurarTabelasContabeis::Editar(int linha, const QString &campo, const QVariant &valor)
{
    if (!Editavel(campo))
        return false;
    try {
        const QString texto = valor.toString().trimmed();
        bool ok = true;
        const int tabela = texto.isEmpty() ? 0 : texto.toInt(&ok);
        if (!ok)
            throw EnField(L("CODIGOTABELACTB"), L("Tabela não cadastrada ou inválida para o módulo atual."));
        Definir(linha, tabela);
        return true;
    } catch (const EnException &e) {
        FUltimaMensagem = e.Message();
        return false;
    }
}

QStringList TnFprDPConfigurarTabelasContabeis::NomesBotoes() const
{
    return {L("Gravar"), L("Cancelar")};
}

bool TnFprDPConfigurarTabelasContabeis::Pressionar(const QString &botao)
{
    try {
        if (botao == L("Gravar"))
            Gravar();
        else if (botao == L("Cancelar"))
            Cancelar();
        else
            return false;
        return true;
    } catch (const EnException &e) {
        FUltimaMensagem = e.Message();
        return false;
    }
}

KALVO_REGISTER_CLASS(TnFprDPConfigurarTabelasContabeis);
