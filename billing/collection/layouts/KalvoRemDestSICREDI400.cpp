// Sicredi CNAB 400: the header, one detail per title and the trailer; the return of one beneficiary code.
#include "billing/collection/layouts/KalvoRemDestSICREDI400.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"

using Ncobranca::TnRegistroFixo;

void TKalvoRemDestSICREDI400::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    const QString protesto = FFormaNegativacao != 0 ? L("3") : a.Protesto.trimmed();
    const QString diasProtesto = protesto == L("1") || protesto == L("2") ? Digitos(a.ProtestoDias) : L("0");
    bool protestoNumero = false;
    int protestoCodigo = protesto.toInt(&protestoNumero);
    if (!protestoNumero)
        protestoCodigo = 3;
    const bool registrado = a.TipoCobranca.trimmed().toInt() == 1;
    const QString cedente = Digitos(S(L("CodigoCedente")));
    const QDate hoje = QDate::currentDate();
    const int numero = ReservarNumeroArquivo(int(I(L("CodigoCaixaConta"))));

    int sequencia = 1;
    QStringList linhas;
    {
        TnRegistroFixo r(400, L("header"));
        r.Fixo(1, 11, L("01REMESSA01")).Alfa(12, 26, L("COBRANCA"), L("Serviço"));
        r.Numero(27, 31, cedente, L("Código do beneficiário"));
        r.Numero(32, 45, Digitos(S(L("InscrFederal"))), L("CNPJ/CPF")).Brancos(46, 76).Fixo(77, 79, L("748"));
        r.Alfa(80, 94, L("SICREDI"), L("Banco")).Data(95, 102, hoje, L("yyyyMMdd"), L("Data de gravação"));
        r.Brancos(103, 110).Numero(111, 117, numero, L("Número do arquivo")).Brancos(118, 390);
        r.Fixo(391, 394, L("2.00")).Numero(395, 400, sequencia++, L("Sequência"));
        linhas << r.Texto();
    }
    for (; !ds.Eof(); ds.Next()) {
        if (SemNossoNumero())
            continue;
        const QDate vcto = Dt(L("DataVctoCR"));
        TnRegistroFixo r(400, L("detalhe"));
        r.Fixo(1, 1, L("1")).Fixo(2, 2, registrado ? L("A") : L("C")).Fixo(3, 3, registrado ? L("A") : L(" "));
        r.Fixo(4, 4, L("A")).Brancos(5, 16).Fixo(17, 17, L("A")).Fixo(18, 18, L("A"));
        r.Fixo(19, 19, a.Juro.trimmed() == L("2") ? L("B") : L("A")).Brancos(20, 47);
        r.Numero(48, 56, Digitos(S(L("NossoNumero"))), L("Nosso número"));
        const QString postagem = a.PostagemTitulo.trimmed();
        if (registrado) {
            r.Brancos(57, 62).Data(63, 70, hoje, L("yyyyMMdd"), L("Data da instrução")).Brancos(71, 71);
            r.Alfa(72, 72, postagem, L("Postagem do título")).Brancos(73, 73);
            r.Fixo(74, 74, a.EmissaoBoleto.trimmed() == L("1") ? L("A") : L("B"));
        } else {
            r.Fixo(57, 58, L(" B")).Brancos(59, 71).Alfa(72, 72, postagem, L("Postagem do título")).Brancos(73, 74);
        }
        r.Fixo(75, 78, L("0000")).Brancos(79, 82).Zeros(83, 92);
        r.Valor(93, 96, D(L("TaxaMultaConta")), L("Multa")).Brancos(97, 108);
        r.Fixo(109, 110, FFormaNegativacao == 0 ? L("01") : L("45"));
        r.Alfa(111, 120, S(L("NumeroDctoCR")), L("Número do documento"));
        r.Data(121, 126, vcto, L("ddMMyy"), L("Vencimento")).Valor(127, 139, D(L("ValorCR")), L("Valor do título"));
        r.Brancos(140, 148).Alfa(149, 149, a.EspecieTitulo.trimmed(), L("Espécie do título"));
        r.Fixo(150, 150, registrado ? L("N") : L(" "))
            .Data(151, 156, Dt(L("DataEmissaoCR")), L("ddMMyy"), L("Emissão"));
        if (registrado)
            r.Fixo(157, 158, protestoCodigo == 3 ? L("00") : L("06"))
                .Numero(159, 160, diasProtesto, L("Dias de protesto"));
        else
            r.Brancos(157, 160);
        r.Valor(161, 173, JuroTitulo(a.Juro), L("Juros"));
        r.Data(174, 179, vcto.addDays(-1), L("ddMMyy"), L("Data do desconto")).Zeros(180, 192);
        r.Fixo(193, 194, FFormaNegativacao == 2 ? L("06") : L("00"));
        r.Numero(195, 196, FFormaNegativacao == 2 ? FNumeroDiasNegativacaoAutomatica : 0, L("Dias de negativação"));
        r.Zeros(197, 205).Zeros(206, 218).Fixo(219, 219, I(L("TipoInscrCli")) == 1 ? L("1") : L("2"));
        r.Fixo(220, 220, registrado ? L("0") : L(" "));
        r.Numero(221, 234, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
        r.Alfa(235, 274, Simples(S(L("RazaoSocialCliente"))), L("Pagador"));
        const QString endereco = S(L("LogradCliente")).trimmed() + u' ' + S(L("EnderecoCliente")).trimmed() + u' ' +
                                 QString::number(I(L("NumEnderCliente"))) + u' ' + S(L("ComplEnderCliente")).trimmed();
        r.Alfa(275, 314, Simples(endereco), L("Endereço")).Zeros(315, 319).Zeros(320, 325).Brancos(326, 326);
        r.Numero(327, 334, Nutil::TirarMascaraCEP(S(L("CepEnderCliente"))), L("CEP"));
        if (registrado)
            r.Zeros(335, 339).Brancos(340, 394);
        else
            r.Alfa(335, 359, Simples(S(L("NomeMunic"))), L("Cidade"))
                .Alfa(360, 361, S(L("SiglaEstado")), L("UF"))
                .Zeros(362, 366)
                .Brancos(367, 394);
        r.Numero(395, 400, sequencia++, L("Sequência"));
        linhas << r.Texto();
    }
    {
        TnRegistroFixo r(400, L("trailer"));
        r.Fixo(1, 5, L("91748")).Numero(6, 10, cedente, L("Código do beneficiário")).Brancos(11, 394);
        r.Numero(395, 400, sequencia, L("Sequência"));
        linhas << r.Texto();
    }
    EscreverArquivo(a.CaminhoArquivo, 400, linhas, false);
}

bool TKalvoRemDestSICREDI400::VerificarCfgBancaria(int &codigo, int, qint64, qint64, const QString &)
{
    if (FContaArquivo == 0)
        return false;
    codigo = FContaArquivo;
    return true;
}

void TKalvoRemDestSICREDI400::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                            QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    ConferirHeader400(linhas, L("748"));
    const QString cedente = linhas.first().Texto.mid(26, 5);
    FContaArquivo = 0;
    if (!ContaPorCedente(FContaArquivo, 748, cedente))
        throw EnException(L("Nenhuma conta caixa localizada para o código cedente %1, verifique!").arg(cedente));
    static const QStringList motivosTarifa{L("03"), L("04"), L("08"), L("A9"), L("B1"), L("B2"), L("E1"), L("F5")};
    LerDetalhes400(linhas, erros, [&](TnLeitor &d) {
        const QString tipo = d.Texto(14, 14);
        if (tipo == L("A") && d.Texto(109, 110) == L("02"))
            return; // entry confirmed
        TnPagamentoRetorno p;
        p.Linha = d.linha.Numero;
        p.Banco = 748;
        p.Cedente = cedente;
        p.NossoNumero = d.Numero(51, 55, L("Nosso número")).value_or(0);
        p.NossoNumeroTexto = d.Texto(48, 56).trimmed();
        p.Data = d.Data(111, 116, L("Data da ocorrência"));
        const bool tarifaMotivo = tipo == L("C") && motivosTarifa.contains(d.Texto(319, 320).trimmed());
        p.Tarifa = tarifaMotivo ? d.Valor(153, 165, L("Tarifa")) : d.Valor(176, 188, L("Tarifa"));
        p.Desconto = d.Valor(241, 253, L("Desconto"));
        p.TemDesconto = !p.Desconto.IsZero();
        p.Pago = d.Valor(254, 266, L("Valor pago"));
        p.Juro = d.Valor(267, 279, L("Juros"));
        p.Multa = d.Valor(280, 292, L("Multa"));
        if (!d.ok)
            return;
        // A line whose paid value is the bank's fee is a charge, not a payment: posted as the fee alone when fees
        // are imported, left out otherwise.
        if (!p.Tarifa.IsZero() && p.Tarifa == p.Pago) {
            if (!FImportarTarifa)
                return;
            p.Pago = Decimal();
        } else if (!FImportarTarifa) {
            p.Tarifa = Decimal();
        }
        pagamentos << p;
    });
}
