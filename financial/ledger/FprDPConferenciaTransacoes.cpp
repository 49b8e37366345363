// The heading rows keep the position of their transaction in the run's list (TRANSACAO), checked against the list
// when a row is opened; the printed list is laid out from the grid itself.
#include "financial/ledger/FprDPConferenciaTransacoes.h"

#include "framework/core/Action.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/FilterInterval.h"
#include "framework/finance/AbrirTransacao.h"
#include "framework/finance/FprDireitos.h"
#include "framework/modules/CodigoDaLista.h"
#include "framework/modules/ParamComum.h"

#include "framework/reports/RelatorioTabela.h"

void TnFprDPConferenciaTransacoes::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7, 51}, host))
        return;
    TnAction *a =
        nNovaActionClasse(list, L("TnFprDPConferenciaTransacoes"), L("01 Consultas"), L("Conferência Transações"), 200);
    a->SetSeparador(true);
}

QString TnFprDPConferenciaTransacoes::PegarVerificaSelecao()
{
    return PegarProduto() == 2 ? L("CodigoEscrit") : QString();
}

void TnFprDPConferenciaTransacoes::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Conferência Transações"));
    int pos = 0;
    const auto lista = [&](const char *alias, const char *caption, const char *dicionario, const char *consulta,
                           const char *campos) {
        p.Add({.Alias = L(alias),
               .Caption = L(caption),
               .CtrlType = ntcLink,
               .Position = ++pos,
               .Dicionario = L(dicionario),
               .Consult = L(consulta),
               .ConsultFields = L(campos),
               .ConsultMultSelect = true});
    };
    nParamComum::AdicionarPeriodo(p, pos + 1, pos + 2);
    pos += 2;
    lista("pCodigoEscrit", "Escritório", "CODIGOESCRIT", "nMobDCEscritorio", "CODIGOESCRIT");
    p.Add({.Alias = L("pTipoOperacao"),
           .Caption = L("Tipo Operação"),
           .CtrlType = ntcCheckListBox,
           .CtrlNameValues = L("Recebimento=1;Pagamento=2;Movimentação=3"),
           .Position = ++pos});
    p.Add({.Alias = L("pCodigoAcerto"),
           .Caption = L("Transação"),
           .Position = ++pos,
           .Consult = L("TnFprDCFprAcerto"),
           .ConsultFields = L("CODIGOACERTO;CODIGOESCRIT=pCodigoEscrit"),
           .ConsultMultSelect = true});
    p.Add({.Alias = L("pValorMinimo"),
           .Caption = L("Valor Mínimo"),
           .Position = ++pos,
           .Tipo = TnTipoValorParam::Decimal});
    p.Add({.Alias = L("pValorMaximo"),
           .Caption = L("Valor Máximo"),
           .Position = ++pos,
           .Tipo = TnTipoValorParam::Decimal});
    p.Add({.Alias = L("pDocumento"), .Caption = L("Documento"), .Position = ++pos});
    lista("pCodigoPessoaFin", "Cliente/Fornecedor", "CodigoPessoaFin", "nMobDCPESSOA", "CODIGOPESSOAFIN");
    lista("pCodigoConta", "Conta", "CODIGOCONTA", "nFprDCFPRCONTA", "CODIGOCONTA");
    lista("pCodigoHistCtbFpr", "Histórico", "CODIGOHISTCTBFPR", "TnMobDCHistoricoCtb", "CODIGOHISTCTB");
    p.Add({.Alias = L("pComplHistorico"), .Caption = L("Complemento Histórico"), .Position = ++pos});
    p.Add({.Alias = L("pOrdenar"),
           .Caption = L("Ordenar"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Transação=1;Data=2"),
           .Position = ++pos,
           .Requerid = true,
           .Value = L("1")});

    TnClientDataSet &ds = nClientDataSet();
    ds.AddField<TnStringField>(L("CONTA"), 150)->SetDisplayLabel(L("Conta"));
    ds.AddField<TnStringField>(L("HISTORICO"), 200)->SetDisplayLabel(L("Histórico"));
    ds.AddField<TnStringField>(L("DEBITO"), 30)->SetDisplayLabel(L("Débito"));
    ds.AddField<TnStringField>(L("CREDITO"), 30)->SetDisplayLabel(L("Crédito"));
    ds.AddField<TnIntegerField>(L("TRANSACAO"))->SetVisible(false);
    ds.AddField<TnIntegerField>(L("EHTOTAL"))->SetVisible(false);
    ds.AddField<TnIntegerField>(L("ORDEM"))->SetVisible(false);
    ds.CreateDataSet();
    AdicionarGrade({.Nome = L("grdTransacoes"),
                    .DataSet = &ds,
                    .Colunas = {L("CONTA"), L("HISTORICO"), L("DEBITO"), L("CREDITO")},
                    .OnEscolher = [this](int linha) { AbrirTransacao(linha); },
                    .CorLinha =
                        [this](int linha) {
                            const TnClientDataSet &d = nClientDataSet();
                            return nValor::IsNull(d.ValueAt(linha, d.FieldIndex(L("TRANSACAO")))) ? 0 : 0xC0DCC0;
                        }});
    AdicionarBotao({.Nome = L("RelatorioLctoCtb"),
                    .Caption = L("Imprimir Dados da Consulta"),
                    .Hint = L("Imprimir Dados da Consulta"),
                    .Atalho = L("F6"),
                    .OnClick = [this] { ImprimirRelatorio(); }});
}

void TnFprDPConferenciaTransacoes::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    if (PegarProduto() != 0)
        EdVisibleField(L("pCodigoEscrit"), false);
}

void TnFprDPConferenciaTransacoes::ValidarDado()
{
    TnDMPowerParamGrid::ValidarDado();
    nCodigoDaLista::Checar(npqPowerParam(), L("pCodigoAcerto"));
    TnConferenciaTransacoes f;
    f.DataInicial = Param(L("pDataInicial")).GetAsDate();
    f.DataFinal = Param(L("pDataFinal")).GetAsDate();
    if (f.DataFinal < f.DataInicial)
        throw EnException(L("A data inicial informada deve ser menor ou igual a data final."));
    const auto texto = [this](const char *alias) { return Param(L(alias)).GetAsString().trimmed(); };
    const auto valor = [&](const char *alias) {
        return texto(alias).isEmpty() ? Decimal() : Param(L(alias)).GetAsDecimal();
    };
    f.ValorMinimo = valor("pValorMinimo");
    f.ValorMaximo = valor("pValorMaximo");
    if (f.ValorMinimo.Sign() > 0 && f.ValorMaximo.Sign() > 0 && f.ValorMinimo > f.ValorMaximo)
        throw EnException(L("O valor mínimo informado deve ser menor ou igual ao valor máximo."));
    f.CodigoEscrit = texto("pCodigoEscrit");
    f.TipoOperacao = texto("pTipoOperacao");
    f.CodigoAcerto = texto("pCodigoAcerto");
    f.CodigoPessoaFin = texto("pCodigoPessoaFin");
    f.CodigoConta = texto("pCodigoConta");
    f.CodigoHistCtb = texto("pCodigoHistCtbFpr");
    f.Documento = texto("pDocumento");
    f.ComplHistorico = texto("pComplHistorico");
    f.Ordenar = Param(L("pOrdenar")).GetAsIntegerDef(1);
    for (const QString &l :
         {f.CodigoEscrit, f.TipoOperacao, f.CodigoAcerto, f.CodigoPessoaFin, f.CodigoConta, f.CodigoHistCtb})
        if (!l.isEmpty())
            Nutilinclusao::FilterInterval(L("C"), l);
    FFiltro = f;
}

void TnFprDPConferenciaTransacoes::Executar()
{
    TnDMPowerParamGrid::Executar();
    TnClientDataSet &ds = nClientDataSet();
    ds.EmptyDataSet();
    FTransacoes = FFiltro.Consultar();
    ConfigurarProgressoTotal(0, int(FTransacoes.size()), L("Carregando dados..."));
    int ordem = 0;
    const char *const operacoes[] = {"", "Recebimento", "Pagamento", "Movimentação"};
    for (std::size_t i = 0; i < FTransacoes.size(); ++i) {
        IncProgressoTotal();
        const TTransacao &t = *FTransacoes[i];
        const int f = t.FinalidadeAcerto;
        ds.AppendRecord(QVariantList{
            QVariant(),
            QString(L("Transação: %1    Data: %2   Valor: %3    Operação: %4")
                        .arg(t.CodigoTransacao)
                        .arg(t.DataTransacao.toString(L("dd/MM/yyyy")), nFormatarNumero(t.TotalOrigem.Abs()),
                             L(f >= 1 && f <= 3 ? operacoes[f] : ""))),
            QVariant(), QVariant(), int(i), 0, ++ordem});
        Decimal debitos, creditos;
        for (const auto *linhas : {&t.Origem, &t.OrigemCalc, &t.Destino})
            for (const auto &c : *linhas) {
                const bool debito = c->TipoMovimento == 1;
                (debito ? debitos : creditos) += c->ValorConta;
                const QString v = nFormatarNumero(c->ValorConta);
                ds.AppendRecord(QVariantList{QString(QString::number(c->CodigoConta) + L(" ") + c->DescrConta),
                                             c->Observacao, debito ? QVariant(v) : QVariant(),
                                             debito ? QVariant() : QVariant(v), QVariant(), 0, ++ordem});
            }
        ds.AppendRecord(QVariantList{QVariant(), L("Total"), nFormatarNumero(debitos), nFormatarNumero(creditos),
                                     QVariant(), 1, ++ordem});
    }
    ds.First();
    NotificarGrades();
}

bool TnFprDPConferenciaTransacoes::AbrirTransacao(int linha)
{
    const TnClientDataSet &d = nClientDataSet();
    if (linha < 0 || linha >= d.RecordCount())
        return false;
    const QVariant v = d.ValueAt(linha, d.FieldIndex(L("TRANSACAO")));
    if (nValor::IsNull(v) || v.toInt() < 0 || std::size_t(v.toInt()) >= FTransacoes.size())
        return false;
    const TTransacao &t = *FTransacoes[std::size_t(v.toInt())];
    return nFprAbrirTransacao(t.CodigoEscrit, t.CodigoTransacao, t.DataTransacao);
}

TnDocumentoRelatorio TnFprDPConferenciaTransacoes::Documento() const
{
    const TnClientDataSet &d = nClientDataSet();
    QList<TnLinhaRelatorio> linhas;
    for (int i = 0; i < d.RecordCount(); ++i) {
        const auto txt = [&](const char *c) { return d.ValueAt(i, d.FieldIndex(L(c))).toString(); };
        TnLinhaRelatorio l{{txt("CONTA"), txt("HISTORICO"), txt("DEBITO"), txt("CREDITO")}};
        if (!nValor::IsNull(d.ValueAt(i, d.FieldIndex(L("TRANSACAO"))))) {
            l.Celulas = {txt("HISTORICO")};
            l.Titulo = true;
        }
        l.Negrito = d.ValueAt(i, d.FieldIndex(L("EHTOTAL"))).toInt() == 1;
        linhas << l;
    }
    return nRelatorioTabela(
        L("Conferência Transações"), {nPeriodoRelatorio(FFiltro.DataInicial, FFiltro.DataFinal)},
        {{L("Conta"), false, 30}, {L("Histórico"), false, 40}, {L("Débito"), true, 15}, {L("Crédito"), true, 15}},
        linhas);
}

void TnFprDPConferenciaTransacoes::ImprimirRelatorio()
{
    if (nClientDataSet().RecordCount() == 0)
        return;
    nMostrarRelatorio(Documento(),
                      {{L("ReportFor"), L("1")},
                       {L("pDataInicial"), FFiltro.DataInicial.toString(L("dd/MM/yyyy"))},
                       {L("pDataFinal"), FFiltro.DataFinal.toString(L("dd/MM/yyyy"))},
                       {L("pCodigoEscrit"), FFiltro.CodigoEscrit},
                       {L("pTipoOperacao"), FFiltro.TipoOperacao},
                       {L("pCodigoAcerto"), FFiltro.CodigoAcerto},
                       {L("pValorMinimo"), FFiltro.ValorMinimo.ToString()},
                       {L("pValorMaximo"), FFiltro.ValorMaximo.ToString()},
                       {L("pOrdenar"), QString::number(FFiltro.Ordenar)}},
                      L("nFprRRConferenciaTransacoes"));
}

KALVO_REGISTER_CLASS(TnFprDPConferenciaTransacoes);
