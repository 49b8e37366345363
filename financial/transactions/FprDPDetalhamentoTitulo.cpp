#include "financial/transactions/FprDPDetalhamentoTitulo.h"

#include "framework/core/Action.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Hooks.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/Selecao.h"

namespace
{

const QString kParcela = QStringLiteral("PARCELA");
const QString kLancamento = QStringLiteral("DTLCTO");
const QString kVencimento = QStringLiteral("DTVENCTO");
const QString kValor = QStringLiteral("VALORTOTAL");
const char *const kContexto = "pListaTitulos";

} // namespace

void TnFprDPDetalhamentoTitulo::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({5, 7, 51}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TnFprDPDetalhamentoTitulo"), QString(), L("Detalhamento de Títulos"), -1);
    a->SetCriarMenu(false);
    a->SetControlaDireito(false);
    a->SetVerificaSelecao(PegarVerificaSelecao());
}

QString TnFprDPDetalhamentoTitulo::PegarVerificaSelecao()
{
    return nHostModule() == 5 ? QString() : L("CODIGOESCRIT");
}

void TnFprDPDetalhamentoTitulo::DataModuleCreate()
{
    TnDMPowerParamGrid::DataModuleCreate();
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Detalhamento de Títulos"));
    // Every parameter comes from the header and is only shown.
    p.Add({.Alias = L("pCodigoEscrit"),
           .Caption = L("Escritório"),
           .Position = 1,
           .Requerid = true,
           .Dicionario = L("CodigoEscrit"),
           .Enabled = false,
           .CaptionSeparador = L("Parcelamento")});
    p.Add({.Alias = L("pCodigoPessoaFin"),
           .Caption = L("Cliente"),
           .Position = 2,
           .Requerid = true,
           .Dicionario = L("CODIGOPESSOAFIN"),
           .Enabled = false});
    p.Add({.Alias = L("pCodigoConta"),
           .Caption = L("Conta"),
           .Position = 3,
           .Requerid = true,
           .Dicionario = L("CODIGOCONTA"),
           .Enabled = false});
    p.Add({.Alias = L("pParcela"),
           .Caption = L("Parcelas"),
           .Position = 4,
           .Requerid = true,
           .Dicionario = L("DICINTERGER"),
           .Enabled = false});
    p.Add({.Alias = L("pValorTitulo"),
           .Caption = L("Valor Título"),
           .Position = 5,
           .Requerid = true,
           .Dicionario = L("DICVALOR"),
           .Enabled = false});
    p.Add({.Alias = L("pDataVencto"),
           .Caption = L("Primeiro Vencimento"),
           .CtrlType = ntcActData,
           .Position = 6,
           .Requerid = true,
           .Dicionario = L("DICDATA"),
           .Enabled = false});
    p.Add({.Alias = L("pTipoVencimento"),
           .Caption = L("Tipo Vencimento"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Data Fixa=0;Dia Variável=1"),
           .Position = 7,
           .Requerid = true,
           .Enabled = false});
    p.Add({.Alias = L("pPrazo"),
           .Caption = L("Prazo entre Parcelas (Em dias)"),
           .Position = 8,
           .Dicionario = L("DICINTERGER"),
           .Enabled = false});

    TnClientDataSet &ds = nClientDataSet();
    TnField *parcela = ds.AddField<TnIntegerField>(kParcela);
    parcela->SetDisplayLabel(L("Parcela"));
    parcela->SetRequired(true);
    parcela->SetReadOnly(true);
    TnField *lancamento = ds.AddField<TnDateField>(kLancamento);
    lancamento->SetDisplayLabel(L("Lançamento"));
    lancamento->SetRequired(true);
    lancamento->SetReadOnly(true);
    TnField *vencimento = ds.AddField<TnDateField>(kVencimento);
    vencimento->SetDisplayLabel(L("Vencimento"));
    vencimento->SetRequired(true);
    TnField *valor = ds.AddField<TnFMTBCDField>(kValor, 2, 15);
    valor->SetDisplayLabel(L("R$ Valor Título"));
    valor->SetDisplayFormat(L("#,##0.00"));
    valor->SetRequired(true);
    ds.CreateDataSet();
    // No row is added or removed: the count is the header's.
    AdicionarGrade({.Nome = L("grdParcelas"),
                    .DataSet = &ds,
                    .Colunas = {kParcela, kLancamento, kVencimento, kValor},
                    .Editaveis = {kVencimento, kValor},
                    .OnAlterarCelula = [this](int linha, const QString &campo,
                                              const QString &texto) { AlterarCelula(linha, campo, texto); },
                    .DescerAposEdicao = true});
}

nFprParcelamento::TnListaTitulos *TnFprDPDetalhamentoTitulo::ListaTitulos() const
{
    return Contexto<nFprParcelamento::TnListaTitulos>(L(kContexto));
}

void TnFprDPDetalhamentoTitulo::DepoisConfigurar(QObject *form)
{
    TnDMPowerParamGrid::DepoisConfigurar(form);
    if (const nFprParcelamento::TnListaTitulos *lista = ListaTitulos()) {
        Param(L("pCodigoEscrit")).SetAsInteger(lista->CodigoEscrit);
        Param(L("pCodigoPessoaFin")).SetAsInteger(lista->CodigoPessoaFin);
        Param(L("pCodigoConta")).SetAsInteger(lista->CodigoConta);
        Param(L("pParcela")).SetAsInteger(lista->Parcelas);
        Param(L("pValorTitulo")).SetAsDecimal(lista->ValorTitulo);
        Param(L("pDataVencto")).SetAsDate(lista->PrimeiroVencimento);
        // A cash header (2) has one instalment and no step between due dates: the combo only knows 0 and 1.
        if (lista->TipoVencimento == nFprParcelamento::VenctoDataFixa ||
            lista->TipoVencimento == nFprParcelamento::VenctoDiaVariavel)
            Param(L("pTipoVencimento")).SetAsInteger(lista->TipoVencimento);
        Param(L("pPrazo")).SetAsInteger(lista->Prazo);
    }
    Executar();
}

void TnFprDPDetalhamentoTitulo::Executar()
{
    TnDMPowerParamGrid::Executar();
    const nFprParcelamento::TnListaTitulos *lista = ListaTitulos();
    if (!lista) {
        Mostrar({});
        return;
    }
    Mostrar(nFprParcelamento::Gerar(lista->ValorTitulo, lista->Parcelas, lista->PrimeiroVencimento,
                                    lista->TipoVencimento, lista->Prazo, lista->Emissao));
}

void TnFprDPDetalhamentoTitulo::Mostrar(const QList<nFprParcelamento::TnParcela> &parcelas)
{
    TnClientDataSet &ds = nClientDataSet();
    if (ds.State() != dsBrowse)
        ds.Cancel();
    const int atual = ds.RecNo();
    ds.EmptyDataSet();
    for (const nFprParcelamento::TnParcela &p : parcelas)
        ds.AppendRow({p.Parcela, p.Lancamento, p.Vencimento, QVariant::fromValue(p.Valor)});
    if (!ds.IsEmpty())
        ds.SetRecNo(qBound(1, atual, ds.RecordCount()));
    NotificarGrades();
}

QList<nFprParcelamento::TnParcela> TnFprDPDetalhamentoTitulo::Parcelas() const
{
    const TnClientDataSet &ds = nClientDataSet();
    const int parcela = ds.FieldIndex(kParcela), lancamento = ds.FieldIndex(kLancamento),
              vencimento = ds.FieldIndex(kVencimento), valor = ds.FieldIndex(kValor);
    QList<nFprParcelamento::TnParcela> out;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        nFprParcelamento::TnParcela p;
        p.Parcela = ds.ValueAt(r, parcela).toInt();
        p.Lancamento = ds.ValueAt(r, lancamento).toDate();
        p.Vencimento = ds.ValueAt(r, vencimento).toDate();
        p.Valor = nValor::IsNull(ds.ValueAt(r, valor)) ? Decimal() : nValor::AsDecimal(ds.ValueAt(r, valor), kValor);
        out << p;
    }
    return out;
}

void TnFprDPDetalhamentoTitulo::AlterarCelula(int linha, const QString &campo, const QString &texto)
{
    QList<nFprParcelamento::TnParcela> parcelas = Parcelas();
    if (linha < 0 || linha >= parcelas.size())
        return;
    const bool ehValor = campo.compare(kValor, Qt::CaseInsensitive) == 0;
    if (!ehValor && campo.compare(kVencimento, Qt::CaseInsensitive) != 0)
        return;
    bool ok = false;
    const QVariant v = TnParam::LerTexto(texto, ehValor ? TnFieldType::Decimal : TnFieldType::Date, &ok);
    if (!ok || nValor::IsNull(v))
        throw EnField(ehValor ? kValor : kVencimento,
                      ehValor ? L("Informe o valor da parcela %1.").arg(parcelas[linha].Parcela)
                              : L("Informe o vencimento da parcela %1 como dd/mm/aaaa.").arg(parcelas[linha].Parcela));
    if (ehValor) {
        // The rows after it take the difference; the last keeps the sum on the header's total.
        const Decimal total = ListaTitulos() ? ListaTitulos()->ValorTitulo : Param(L("pValorTitulo")).GetAsDecimal();
        nFprParcelamento::Redistribuir(parcelas, linha, Nutil::RoundValor(nValor::AsDecimal(v, kValor), 2), total);
    } else {
        parcelas[linha].Vencimento = v.toDate();
    }
    Mostrar(parcelas);
    nClientDataSet().SetRecNo(linha + 1);
}

bool TnFprDPDetalhamentoTitulo::FormCloseQuery()
{
    if (!TnDMPowerParamGrid::FormCloseQuery())
        return false;
    nFprParcelamento::TnListaTitulos *lista = ListaTitulos();
    if (!lista)
        return true;
    lista->Confirmado = false;
    lista->Titulos.clear();
    const QList<nFprParcelamento::TnParcela> parcelas = Parcelas();
    const QString erro = nFprParcelamento::Conferir(parcelas, lista->ValorTitulo);
    if (!erro.isEmpty())
        // "Corrigir" keeps the window open; "Cancelar" lets it close and the header keeps no instalments.
        return Ndialogs::nMessageDlg(erro, mtError, {L("Corrigir"), L("Cancelar")}) != 0;
    lista->Titulos = parcelas;
    lista->Confirmado = true;
    return true;
}

KALVO_REGISTER_CLASS(TnFprDPDetalhamentoTitulo);
