// The history adjustment of stored transactions, one transaction at a time; a failure never stops the batch.
#include "financial/ledger/FprDPAjustarHistoricos.h"

#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/data/FilterInterval.h"
#include "framework/data/Nutildb.h"
#include "framework/finance/ContabilizacaoFpr.h"
#include "framework/modules/DMClientDataSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace
{
const char *const kComplemento = "Recebimento ref. parc";
const char *const kBotaoTodas = "Ajustar todas as transações da lista";
const char *const kBotaoSelecionadas = "Ajustar somente transações selecionadas";
const char *const kBotaoDescartar = "Descartar Transações";
} // namespace

void TnFprDPAjustarHistoricos::GerarPrincAction(TnActionList &list, int host)
{
    const QString marcador =
        QDir(QCoreApplication::applicationDirPath()).filePath(L("habilitar_ajuste_historicos.txt"));
    if (!QFile::exists(marcador))
        return;
    TnDefAdic d;
    TnMenuRecurso m;
    m.hosts = {51};
    m.categoria = L("01 Utilitários");
    m.caption = L("Ajustar Históricos de Transações");
    m.index = 1000;
    m.imagem = 35;
    d.Menus = {m};
    nGerarActionsRecurso(list, host, L("TnFprDPAjustarHistoricos"), d, QString());
}

void TnFprDPAjustarHistoricos::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // Each transaction is written on its own.
    SetTransacaoExecucao(false);
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Ajustar Históricos de Transações"));
    p.Add({.Alias = L("pCodigoEscrit"), .Caption = L("Escritório"), .Requerid = true, .Dicionario = L("CodigoEscrit")});
    p.Add({.Alias = L("pCodigoAcerto"), .Caption = L("Transação"), .ConsultMultSelect = true});
    p.Add({.Alias = L("pDataInicial"), .Caption = L("Data Inicial"), .CtrlType = ntcActData});
    p.Add({.Alias = L("pDataFinal"), .Caption = L("Data Final"), .CtrlType = ntcActData});
}

void TnFprDPAjustarHistoricos::Executar()
{
    TnDMPowerParam::Executar();
    const QString codigos = Param(L("pCodigoAcerto")).GetAsString().trimmed();
    const QDate inicio = Param(L("pDataInicial")).GetAsDate(), fim = Param(L("pDataFinal")).GetAsDate();
    if (codigos.isEmpty() && !inicio.isValid() && !fim.isValid())
        throw EnException(L("Informe pelo menos um dos seguintes parâmetros: Data Inicial, Data Final ou Transação"));
    FListaTransacoesAjustadas.clear();
    FListaSucessoRefazerContab.clear();
    FListaSucessoAjustarHist.clear();
    FListaErrosRefazerContab.clear();
    FListaErrosAjustarHist.clear();
    FLinhas.clear();
    QString sql = L("select AC.CODIGOESCRIT, ACT.CODIGOACERTO, AC.DATAACERTO, AC.VALORACERTO, count(1) from FPRLCTOCTB "
                    "LC join FPRACERTOCTB ACT on ACT.CODIGOESCRIT = LC.CODIGOESCRIT and ACT.FPRCHAVELCTOCTB = "
                    "LC.FPRCHAVELCTOCTB join FPRACERTO AC on AC.CODIGOESCRIT = ACT.CODIGOESCRIT and ACT.CODIGOACERTO = "
                    "AC.CODIGOACERTO where LC.CODIGOESCRIT = ?");
    QVariantList params{Param(L("pCodigoEscrit")).GetAsIntegerDef(0)};
    if (!codigos.isEmpty()) {
        const Nutilinclusao::TnCondicaoSQL c = Nutilinclusao::FilterInterval(L("AC.CODIGOACERTO"), codigos);
        sql += L(" and ") + c.sql;
        params += c.params;
    }
    if (inicio.isValid()) {
        sql += L(" and AC.DATAACERTO >= ?");
        params << inicio;
    }
    if (fim.isValid()) {
        sql += L(" and AC.DATAACERTO <= ?");
        params << fim;
    }
    sql += L(" group by AC.CODIGOESCRIT, ACT.CODIGOACERTO, AC.DATAACERTO, AC.VALORACERTO order by AC.DATAACERTO desc, "
             "ACT.CODIGOACERTO desc");
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(sql, params);
    ConfigurarProgressoTotal(0, r->RecordCount(), L("Carregando..."));
    for (r->First(); !r->Eof(); r->Next()) {
        FLinhas.append({r->Fields(0)->AsInteger(), r->Fields(1)->AsInteger(), r->Fields(2)->AsDate(),
                        r->Fields(3)->IsNull() ? Decimal() : r->Fields(3)->AsDecimal()});
        IncProgressoTotal();
    }
    GetMsgTreeLista()->Limpar();
    if (FLinhas.isEmpty())
        MsgTree(tmAviso, L("Sem transações para ajustar"));
    else
        MsgTree(tmInformacao, L("Total de transações para ajustar: %1").arg(FLinhas.size()));
}

void TnFprDPAjustarHistoricos::Ajustar(const QList<int> &linhas)
{
    FListaTransacoesAjustadas.clear();
    FListaSucessoRefazerContab.clear();
    FListaSucessoAjustarHist.clear();
    FListaErrosRefazerContab.clear();
    FListaErrosAjustarHist.clear();
    for (int i : linhas) {
        const TnLinha &l = FLinhas[i];
        try {
            nContabilizacao::RecriarContabilizacaoTransacao(l.CodigoEscrit, l.CodigoAcerto);
            FListaSucessoRefazerContab << l.CodigoAcerto;
        } catch (const EnException &e) {
            FListaErrosRefazerContab << L("Transação %1: %2").arg(l.CodigoAcerto).arg(e.Message());
            continue;
        }
        try {
            nContabilizacao::AjustarComplementoTransacao(l.CodigoEscrit, l.CodigoAcerto, L(kComplemento));
            FListaSucessoAjustarHist << l.CodigoAcerto;
            FListaTransacoesAjustadas << l.CodigoAcerto;
        } catch (const EnException &e) {
            FListaErrosAjustarHist << L("Transação %1: %2").arg(l.CodigoAcerto).arg(e.Message());
        }
    }
    GetMsgTreeLista()->Limpar();
    const auto grupo = [this](int tipo, int filhos, const QString &titulo, const QStringList &textos) {
        if (textos.isEmpty())
            return;
        TnMsgTreeNode *no = MsgTree(tipo, QString::number(textos.size()) + titulo);
        for (const QString &t : textos)
            MsgTree(filhos, t, no);
    };
    const auto codigos = [](const QList<int> &l) {
        QStringList t;
        for (int c : l)
            t << QString::number(c);
        return t;
    };
    grupo(tmErro, tmErro, L(" transações apresentaram problemas ao refazer a contabilização"),
          FListaErrosRefazerContab);
    grupo(tmErro, tmErro, L(" transações apresentaram problemas ao redefinir os dados do histórico"),
          FListaErrosAjustarHist);
    grupo(tmSucesso, tmInformacao, L(" transações tiveram a contabilização redefinida com sucesso"),
          codigos(FListaSucessoRefazerContab));
    grupo(tmSucesso, tmInformacao, L(" transações tiveram os dados do histórico ajustados com sucesso"),
          codigos(FListaSucessoAjustarHist));
    // The adjusted ones leave the list; the others stay for another attempt.
    for (qsizetype i = FLinhas.size() - 1; i >= 0; --i)
        if (FListaTransacoesAjustadas.contains(FLinhas[i].CodigoAcerto))
            FLinhas.removeAt(i);
}

void TnFprDPAjustarHistoricos::AjustarTodas()
{
    QList<int> linhas;
    for (int i = 0; i < FLinhas.size(); ++i)
        linhas << i;
    Ajustar(linhas);
}

void TnFprDPAjustarHistoricos::AjustarSelecionadas()
{
    QList<int> linhas;
    for (int i = 0; i < FLinhas.size(); ++i)
        if (FLinhas[i].Selecionada)
            linhas << i;
    Ajustar(linhas);
    for (TnLinha &l : FLinhas)
        l.Selecionada = false;
}

void TnFprDPAjustarHistoricos::Descartar()
{
    if (Ndialogs::nMessageDlg(L("Tem certeza que deseja descartar a manutenção nas transações selecionadas?"),
                              mtConfirmation, {L("Sim"), L("Não")}) != 0)
        return;
    for (qsizetype i = FLinhas.size() - 1; i >= 0; --i)
        if (FLinhas[i].Selecionada)
            FLinhas.removeAt(i);
}

void TnFprDPAjustarHistoricos::Selecionar(int linha, bool marcado)
{
    if (linha >= 0 && linha < FLinhas.size())
        FLinhas[linha].Selecionada = marcado;
}

QStringList TnFprDPAjustarHistoricos::Colunas() const
{
    return {L("SELECIONAR"), L("CodigoAcerto"), L("Data"), L("Valor")};
}

QString TnFprDPAjustarHistoricos::Rotulo(const QString &campo) const
{
    const QString c = campo.toUpper();
    if (c == L("SELECIONAR"))
        return L("Selecionar");
    if (c == L("CODIGOACERTO"))
        return L("Transação");
    if (c == L("DATA"))
        return L("Data");
    return L("Valor (R$)");
}

bool TnFprDPAjustarHistoricos::Editavel(const QString &campo) const
{
    return campo.compare(L("SELECIONAR"), Qt::CaseInsensitive) == 0;
}

QVariant TnFprDPAjustarHistoricos::Valor(int linha, const QString &campo) const
{
    if (linha < 0 || linha >= FLinhas.size())
        return QVariant();
    const TnLinha &l = FLinhas[linha];
    const QString c = campo.toUpper();
    if (c == L("SELECIONAR"))
        return l.Selecionada ? 1 : 0;
    if (c == L("CODIGOACERTO"))
        return l.CodigoAcerto;
    if (c == L("DATA"))
        return l.Data.toString(L("dd/MM/yyyy"));
    if (c == L("VALOR"))
        return l.Valor.ToString(2);
    return QVariant();
}

int TnFprDPAjustarHistoricos::Cor(int linha) const
{
    return linha >= 0 && linha < FLinhas.size() && FLinhas[linha].Selecionada ? 0x008000 : 0;
}

bool TnFprDPAjustarHistoricos::Editar(int linha, const QString &campo, const QVariant &valor)
{
    if (!Editavel(campo))
        return false;
    Selecionar(linha, valor.toInt() == 1 || valor.toBool());
    return true;
}

QStringList TnFprDPAjustarHistoricos::NomesBotoes() const
{
    return {L(kBotaoTodas), L(kBotaoSelecionadas), L(kBotaoDescartar)};
}

bool TnFprDPAjustarHistoricos::Pressionar(const QString &botao)
{
    try {
        if (botao == L(kBotaoTodas))
            AjustarTodas();
        else if (botao == L(kBotaoSelecionadas))
            AjustarSelecionadas();
        else if (botao == L(kBotaoDescartar))
            Descartar();
        else
            return false;
        return true;
    } catch (const EnException &e) {
        FUltimaMensagem = e.Message();
        return false;
    }
}

KALVO_REGISTER_CLASS(TnFprDPAjustarHistoricos);
