// Invoice generation: the approximate-taxes text of invoices and items.
//
// The office's USALEITRANSPARENCIA picks the way: 1, one percentage per service
// (or the office's default); 2, the IBPT table of federal, state, municipal and
// import percentages per IBPT service code; 0, no text. The text goes in front
// of what the invoice's observation and the item's text field already hold.
#include "billing/processes/KalvoDPGerarNotaFiscal.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/FieldMapper.h"

#include <QLocale>
#include <QScopeGuard>

namespace
{

int Inteiro(const QVariant &v, int padrao = 0)
{
    return nValor::IsNull(v) ? padrao : Nutil::VarToIntDef(v, padrao);
}

// "#,##0.00"-style text in the user's locale: grouped thousands, `decimais` decimals (half away from zero).
QString FormatarNumero(const Decimal &valor, int decimais)
{
    const QLocale loc;
    QString texto = valor.ToString(decimais);
    const bool negativo = texto.startsWith(u'-');
    if (negativo)
        texto.remove(0, 1);
    const int ponto = texto.indexOf(u'.');
    QString inteiro = ponto < 0 ? texto : texto.left(ponto);
    const QString fracao = ponto < 0 ? QString() : texto.mid(ponto + 1);
    for (int i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, loc.groupSeparator());
    QString r = (negativo ? L("-") : QString()) + inteiro;
    if (!fracao.isEmpty())
        r += loc.decimalPoint() + fracao;
    return r;
}

// The decimals of a number format such as "#,##0.00" or "#,####0.0000".
int DecimaisDoFormato(const QString &formato)
{
    const int ponto = formato.lastIndexOf(u'.');
    return ponto < 0 ? 0 : int(formato.size() - ponto - 1);
}

// Puts `texto` in front of the field's content, within the field's size.
void Prefixar(TnField *campo, const QString &texto)
{
    QString novo = texto + campo->AsString();
    if (campo->Size() > 0 && novo.size() > campo->Size())
        novo.truncate(campo->Size());
    campo->SetAsString(novo);
}

} // namespace

// Direct references to the six fields of the IBPT rate set (current row).
class TnMapperAliquotaIbpt : public TnFieldMapper
{
  public:
    TnMapField PercentFederalAliquota{this, QStringLiteral("PercentFederalAliquota")};
    TnMapField PercentMunicipalAliquota{this, QStringLiteral("PercentMunicipalAliquota")};
    TnMapField PercentEstadualAliquota{this, QStringLiteral("PercentEstadualAliquota")};
    TnMapField PercentExportimportAliquota{this, QStringLiteral("PercentExportimportAliquota")};
    TnMapField ChaveAliquota{this, QStringLiteral("ChaveAliquota")};
    TnMapField FonteAliquota{this, QStringLiteral("FonteAliquota")};
};

namespace
{

// Approximate taxes of a value under the IBPT percentages, and their text.
class TnValorIBPT
{
  public:
    TnValorIBPT(QString siglaEstado, QString descricaoLei)
        : FSiglaEstado(std::move(siglaEstado)), FDescricaoLei(std::move(descricaoLei))
    {
    }
    Decimal Valor;
    Decimal PercentFederal, PercentMunicipal, PercentEstadual, PercentImportacao;
    QString Chave, Fonte;
    QString Formato = QStringLiteral("#,##0.00"); // of the percentages
    Decimal ValorFederal, ValorMunicipal, ValorEstadual, ValorImportacao;

    void CalcularImpostos()
    {
        const auto parte = [&](const Decimal &p) {
            const Decimal prod = Valor * p;
            return Nutil::RoundValor(prod.Div(Decimal(100), std::min(prod.Scale() + 2, Decimal::MaxScale)), 2);
        };
        ValorFederal = parte(PercentFederal);
        ValorMunicipal = parte(PercentMunicipal);
        ValorEstadual = parte(PercentEstadual);
        ValorImportacao = parte(PercentImportacao);
    }

    QString MontarMensagem() const
    {
        const int dp = DecimaisDoFormato(Formato);
        const auto item = [&](const char *nome, const Decimal &valor, const Decimal &perc) -> QString {
            return L(nome) + L(" R$ ") + FormatarNumero(valor, 2) + L(" (") + FormatarNumero(perc, dp) + L("%)");
        };
        QStringList partes = {item("Federal", ValorFederal, PercentFederal),
                              item("Estadual", ValorEstadual, PercentEstadual),
                              item("Municipal", ValorMunicipal, PercentMunicipal)};
        if (!ValorImportacao.IsZero())
            partes.append(item("Importação", ValorImportacao, PercentImportacao));
        QString texto = FDescricaoLei.trimmed().isEmpty() ? QString() : FDescricaoLei.trimmed() + u' ';
        texto += L("Val Aprox. Tributos: ") + partes.join(L(", "));
        if (!Fonte.trimmed().isEmpty())
            texto += L(". Fonte: ") + Fonte.trimmed();
        if (!Chave.trimmed().isEmpty())
            texto += L(" ") + Chave.trimmed();
        return texto + u'.';
    }

  private:
    QString FSiglaEstado;
    QString FDescricaoLei;
};

} // namespace

void TKalvoDPGerarNotaFiscal::MontarMapaAliquotaIbpt()
{
    FMapAliquotaIbpt = FCdsALiquotaIbpt ? &TnFieldMapper::Mapper<TnMapperAliquotaIbpt>(*FCdsALiquotaIbpt) : nullptr;
}

QString TKalvoDPGerarNotaFiscal::MontarTextoTributos(const QString &fonte, const Decimal &aliquota,
                                                     const Decimal &valor)
{
    QString texto = L("Val Aprox. Tributos R$ ") + FormatarNumero(valor, 2);
    texto += aliquota > Decimal() ? L(" (") + FormatarNumero(aliquota, 2) + L("%)") : L("(0.00%)");
    if (!fonte.isEmpty())
        texto += L(". Fonte: ") + fonte + L(". ");
    return texto;
}

QString TKalvoDPGerarNotaFiscal::MontarMensagemSemAliquotaIBPT(const QString &codigo, const QString &descricao)
{
    return L("Não foi encontrado registro de alíquotas para o serviço IBPT: ") + codigo + L(" - ") + descricao +
           L(". Acesse: Cadastros \\ Serviços / Índices (%) IBPT-Lei Transparência");
}

void TKalvoDPGerarNotaFiscal::GerarTextoLeiTransparencia()
{
    const int modo = Inteiro(Escritorio(L("USALEITRANSPARENCIA")));
    if (modo == 0)
        return;
    const QString indiceAntes = cdsServicoNotaItem.IndexFieldNames();
    const auto restaurar = qScopeGuard([&] { cdsServicoNotaItem.SetIndexFieldNames(indiceAntes); });
    cdsServicoNotaItem.SetIndexFieldNames(L("CodigoEscrit;SerieNS;NumeroNS;SEQSERVNOTAITEM"));
    if (modo == 1)
        GerarTextoAliquotaPropria();
    else if (modo == 2)
        GerarTextoIBPT();
}

void TKalvoDPGerarNotaFiscal::GerarTextoAliquotaPropria()
{
    const bool textoNoItem = Inteiro(Escritorio(L("LEITRANSPITEMNS"))) != 0;
    const bool descontoReduz = nValor::AsString(Escritorio(L("VALORLIQUIDOTRANSP"))).trimmed() == L("1");
    const QString fonteEscritorio = nValor::AsString(Escritorio(L("DESCRLEITRANSP")));
    const Decimal aliqPadrao = Inteiro(Escritorio(L("USAALIQUOTAPADRAOTRANSP"))) == 1
                                   ? nValor::AsDecimal(Escritorio(L("ALIQUOTAPADRAOTRANSP")), L("ALIQUOTAPADRAOTRANSP"))
                                   : Decimal();
    TnField *textoItem = textoNoItem ? fdItem.OBSSERVNOTAITEM : fdItem.OBSERVLEITRANSP;

    for (cdsServicoNota.First(); !cdsServicoNota.Eof(); cdsServicoNota.Next()) {
        const QVariantList chave = {fdNota.CODIGOESCRIT->Value(), fdNota.SERIENS->Value(), fdNota.NUMERONS->Value()};
        Decimal aproximado, somaAliquotas;
        int qtdItens = 0;
        QString fonte, fonteAnterior;
        bool fontesDiferem = false;
        cdsServicoNotaItem.SetRange(chave, chave);
        for (cdsServicoNotaItem.First(); !cdsServicoNotaItem.Eof(); cdsServicoNotaItem.Next()) {
            // A service that is not found counts as one without settings of its own.
            const bool achou = curServicoEscrit && LocalizarServico(fdItem.CODIGOSERVICOESCRIT->AsInteger());
            const auto sv = [&](int ix) { return achou ? Valor(curServicoEscrit, ix) : QVariant(); };
            const int tipo = Inteiro(sv(ixServicoEscrit.TipoServico));
            if (tipo == -2) {
                fonteAnterior = fonte;
                continue;
            }
            const bool usa = Inteiro(sv(ixServicoEscrit.UsaLeiTransparencia)) == 1;
            if (nValor::IsNull(sv(ixServicoEscrit.CodigoLeiTransp)) || !usa)
                fonte = fonteEscritorio;
            else
                fonte = nValor::AsString(sv(ixServicoEscrit.DescrLeiTransp));
            const QVariant aliqServico = sv(ixServicoEscrit.AliquotaLeiTransp);
            Decimal aliq = !nValor::IsNull(aliqServico) && usa ? nValor::AsDecimal(aliqServico, L("ALIQUOTALEITRANSP"))
                                                               : aliqPadrao;
            somaAliquotas += aliq;
            ++qtdItens;
            if (!aliq.IsZero() && tipo == -1 && descontoReduz)
                aliq = -aliq;
            const Decimal produto = fdItem.VALORTOTALSERVNOTAITEM->AsDecimal() * aliq;
            const Decimal valor = produto.Div(Decimal(100), std::min(produto.Scale() + 2, Decimal::MaxScale));
            if (valor > Decimal() && usa) {
                aproximado += valor;
                cdsServicoNotaItem.Edit();
                Prefixar(textoItem, MontarTextoTributos(fonte, aliq, valor));
                cdsServicoNotaItem.Post();
                if (!fontesDiferem && !fonteAnterior.isEmpty() && fonteAnterior != fonte)
                    fontesDiferem = true;
            } else if (valor < Decimal()) {
                aproximado += valor;
            }
            fonteAnterior = fonte;
        }
        cdsServicoNotaItem.CancelRange();
        if (aproximado > Decimal()) {
            if (fontesDiferem)
                fonte.clear();
            cdsServicoNota.Edit();
            Prefixar(fdNota.OBSERVNOTA,
                     MontarTextoTributos(fonte, Nutil::Dividir(somaAliquotas, Decimal(qtdItens)), aproximado));
            cdsServicoNota.Post();
        }
    }
}

void TKalvoDPGerarNotaFiscal::GerarTextoIBPT()
{
    const bool textoNoItem = Inteiro(Escritorio(L("LEITRANSPITEMNS"))) != 0;
    const bool descontoReduz = nValor::AsString(Escritorio(L("VALORLIQUIDOTRANSP"))).trimmed() == L("1");
    const QVariant codigoEscritorio = Escritorio(L("CODIGOSERVICOIBPT"));
    const QString descrEscritorio = nValor::AsString(Escritorio(L("DESCRSERVICOIBPT")));
    TnField *textoItem = textoNoItem ? fdItem.OBSSERVNOTAITEM : fdItem.OBSERVLEITRANSP;
    if (FCdsALiquotaIbpt && !FMapAliquotaIbpt)
        MontarMapaAliquotaIbpt();

    TnValorIBPT calc(SiglaEstadoEscritorio(), nValor::AsString(Escritorio(L("DESCRLEITRANSP"))));
    const auto localizar = [&](const QVariant &codigo) {
        return FCdsALiquotaIbpt && !nValor::IsNull(codigo) && FCdsALiquotaIbpt->Locate(L("CodigoServicoIbpt"), codigo);
    };
    const auto dec = [](const TnMapField &f) { return f->AsDecimal(); };
    const auto carregarLinha = [&] {
        TnMapperAliquotaIbpt &m = *FMapAliquotaIbpt;
        calc.PercentFederal = dec(m.PercentFederalAliquota);
        calc.PercentMunicipal = dec(m.PercentMunicipalAliquota);
        calc.PercentEstadual = dec(m.PercentEstadualAliquota);
        calc.PercentImportacao = dec(m.PercentExportimportAliquota);
        calc.Chave = m.ChaveAliquota->AsString();
        calc.Fonte = m.FonteAliquota->AsString();
    };

    for (cdsServicoNota.First(); !cdsServicoNota.Eof(); cdsServicoNota.Next()) {
        const QVariantList chave = {fdNota.CODIGOESCRIT->Value(), fdNota.SERIENS->Value(), fdNota.NUMERONS->Value()};
        Decimal total, federal, municipal, estadual, importacao;
        cdsServicoNotaItem.SetRange(chave, chave);
        const auto fim = qScopeGuard([&] { cdsServicoNotaItem.CancelRange(); });
        for (cdsServicoNotaItem.First(); !cdsServicoNotaItem.Eof(); cdsServicoNotaItem.Next()) {
            const bool achou = curServicoEscrit && LocalizarServico(fdItem.CODIGOSERVICOESCRIT->AsInteger());
            const auto sv = [&](int ix) { return achou ? Valor(curServicoEscrit, ix) : QVariant(); };
            const int tipo = Inteiro(sv(ixServicoEscrit.TipoServico));
            if (tipo == -2 || Inteiro(sv(ixServicoEscrit.UsaLeiTransparencia)) == 0)
                continue;
            const bool negativo = tipo == -1 && descontoReduz;
            const Decimal sinal(negativo ? -1 : 1);
            const Decimal valorItem = fdItem.VALORTOTALSERVNOTAITEM->AsDecimal();
            total += sinal * valorItem;
            const bool doServico = !nValor::IsNull(sv(ixServicoEscrit.CodigoServicoIbpt));
            const QVariant codigo = doServico ? sv(ixServicoEscrit.CodigoServicoIbpt) : codigoEscritorio;
            const QString descricao =
                doServico ? nValor::AsString(sv(ixServicoEscrit.DescrServicoIbpt)) : descrEscritorio;
            if (!localizar(codigo)) {
                if (negativo)
                    continue;
                RegistrarMensagem(tmErro, MontarMensagemSemAliquotaIBPT(nValor::AsString(codigo), descricao), true);
                Abort();
            }
            calc.Valor = valorItem;
            calc.Formato = L("#,##0.00");
            carregarLinha();
            calc.CalcularImpostos();
            if (!negativo) {
                cdsServicoNotaItem.Edit();
                Prefixar(textoItem, calc.MontarMensagem() + L(" "));
                cdsServicoNotaItem.Post();
            }
            federal += sinal * calc.ValorFederal;
            municipal += sinal * calc.ValorMunicipal;
            estadual += sinal * calc.ValorEstadual;
            importacao += sinal * calc.ValorImportacao;
        }
        if (!localizar(codigoEscritorio)) {
            RegistrarMensagem(tmErro,
                              MontarMensagemSemAliquotaIBPT(nValor::AsString(codigoEscritorio), descrEscritorio), true);
            Abort();
        }
        // The invoice's text: the summed amounts over the invoice total, with the key and source of the office's row.
        carregarLinha();
        calc.Valor = total;
        calc.Formato = L("#,####0.0000");
        const Decimal fator = Nutil::Dividir(Decimal(100), Nutil::RoundValor(total, 4));
        calc.PercentFederal = Nutil::RoundValor(fator * federal, 4);
        calc.PercentMunicipal = Nutil::RoundValor(fator * municipal, 4);
        calc.PercentEstadual = Nutil::RoundValor(fator * estadual, 4);
        calc.PercentImportacao = Nutil::RoundValor(fator * importacao, 4);
        calc.CalcularImpostos();
        calc.ValorFederal = federal;
        calc.ValorMunicipal = municipal;
        calc.ValorEstadual = estadual;
        calc.ValorImportacao = importacao;
        cdsServicoNota.Edit();
        Prefixar(fdNota.OBSERVNOTA, calc.MontarMensagem() + L(" "));
        cdsServicoNota.Post();
    }
}
