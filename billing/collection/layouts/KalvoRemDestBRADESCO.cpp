// Bradesco CNAB 400: header, one detail per title with its nosso número, trailer; the return.
#include "billing/collection/layouts/KalvoRemDestBRADESCO.h"

#include "framework/collection/Remessa.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/SQLDataSet.h"

using Ncobranca::TnRegistroFixo;

QString TKalvoRemDestBRADESCO::PegarInscrFederalPessoaFin(const QString &codigo)
{
    return nDMSQLDataSet::PegarValorCampo(L("PESSOAFINANCEIRO"), L("INSCFEDERAL"), L("CODIGOPESSOAFIN = ?"),
                                          {codigo.trimmed().toInt()})
        .toString();
}

QString TKalvoRemDestBRADESCO::PegarDescrCaixaConta(int codigo)
{
    return nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("DESCRCAIXACONTA"), L("CODIGOCAIXACONTA = ?"), {codigo})
        .toString();
}

void TKalvoRemDestBRADESCO::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    const int layout = Layout();
    const QDate geracao = QDate::currentDate(); // the day the file is written, not the panel's date
    const int numero = ReservarNumeroArquivo(a.CaixaConta);
    const QString protesto = a.Protesto.trimmed();
    const bool protestar = protesto == L("1") || protesto == L("2");
    const QString carteira = a.Carteira.trimmed();
    int sequencia = 1;

    QStringList linhas;
    {
        TnRegistroFixo r(400, L("header"));
        r.Fixo(1, 11, L("01REMESSA01")).Alfa(12, 26, L("COBRANCA"), L("Serviço"));
        r.Numero(27, 46, Digitos(S(L("NumeroConvenio"))), L("Convênio"));
        const QString empresa = layout == 35 ? PegarDescrCaixaConta(int(I(L("CodigoCaixaConta")))) : S(L("NomeEscrit"));
        r.Alfa(47, 76, Simples(empresa), L("Empresa")).Fixo(77, 79, L("237"));
        r.Alfa(80, 94, L("BRADESCO"), L("Banco")).Data(95, 100, geracao, L("ddMMyy"), L("Data de geração"));
        r.Brancos(101, 108).Fixo(109, 110, L("MX")).Numero(111, 117, numero, L("Número do arquivo"));
        r.Brancos(118, 394).Numero(395, 400, sequencia++, L("Sequência"));
        linhas << r.Texto();
    }
    for (; !ds.Eof(); ds.Next()) {
        if (SemNossoNumero())
            continue;
        const QString nosso = Digitos(S(L("NossoNumero")).trimmed()).left(11);
        const QString nosso11 = Ncobranca::ForcarTamanhoInt(nosso, 11);
        const Decimal multa = a.Multa.trimmed() == L("2") ? D(L("TaxaMultaConta")) : Decimal();
        const QString inscrCli = Digitos(S(L("InscrFederalCli")));
        TnRegistroFixo r(400, L("detalhe"));
        r.Fixo(1, 1, L("1")).Brancos(2, 20).Fixo(21, 21, L("0")).Numero(22, 24, Digitos(carteira), L("Carteira"));
        r.Numero(25, 29, S(L("NumeroAgencia")), L("Agência")).Numero(30, 36, S(L("NumeroConta")), L("Conta"));
        r.Numero(37, 37, S(L("DigitoConta")).trimmed(), L("Dígito da conta"));
        if (layout == 35)
            r.Brancos(38, 51).Fixo(52, 62, nosso11);
        else
            r.Zeros(38, 62);
        r.Zeros(63, 65).Numero(66, 66, a.Multa.trimmed(), L("Código da multa")).Valor(67, 70, multa, L("Multa"));
        r.Fixo(71, 81, nosso11).Fixo(82, 82, Ncobranca::M11NossoNumeroBRA(carteira + nosso11)).Zeros(83, 92);
        r.Numero(93, 93, a.EmissaoBoleto.trimmed(), L("Emissão do boleto")).Brancos(94, 108);
        r.Numero(109, 110, FIdentificacaoOcorrencia, L("Ocorrência"));
        r.Fixo(111, 120, S(L("NumeroDctoCR")).left(10).rightJustified(10, u' '));
        r.Data(121, 126, Dt(L("DataVctoCR")), L("ddMMyy"), L("Vencimento"))
            .Valor(127, 139, D(L("ValorCR")), L("Valor"));
        r.Zeros(140, 142).Zeros(143, 147).Numero(148, 149, a.EspecieTitulo.trimmed(), L("Espécie do título"));
        r.Fixo(150, 150, L("N")).Data(151, 156, Dt(L("DataEmissaoCR")), L("ddMMyy"), L("Emissão"));
        r.Fixo(157, 158, protestar ? L("06") : L("00"));
        r.Numero(159, 160, protestar ? a.ProtestoDias.trimmed() : L("00"), L("Dias de protesto"));
        r.Valor(161, 173, JuroTitulo(a.Juro), L("Juros")).Zeros(174, 179).Zeros(180, 192).Zeros(193, 205);
        r.Zeros(206, 218).Numero(219, 220, I(L("TipoInscrCli")), L("Tipo de inscrição do pagador"));
        r.Numero(221, 234, inscrCli, L("CNPJ/CPF do pagador"));
        r.Alfa(235, 274, Simples(S(L("RazaoSocialCliente"))), L("Pagador"));
        const qint64 num = I(L("NumEnderCliente"));
        const QString complemento = S(L("ComplEnderCliente")).trimmed();
        QString endereco = S(L("LogradCliente")).trimmed() + u' ' + S(L("EnderecoCliente")).trimmed() + u' ';
        if (num != 0)
            endereco +=
                QString::number(num) + u' ' + (complemento.isEmpty() ? S(L("BairroEnderCliente")) : complemento);
        else
            endereco += L("SN ") + complemento;
        r.Alfa(275, 314, Simples(endereco), L("Endereço")).Alfa(315, 326, Simples(a.Mensagem), L("Mensagem"));
        // The bank's form completes a short CEP with zeros on the right.
        r.Numero(327, 334, Nutil::TirarMascaraCEP(S(L("CEPEnderCliente"))).leftJustified(8, u'0'), L("CEP"));
        if (layout == 16) {
            r.Numero(335, 349, inscrCli, L("CNPJ/CPF do sacador")).Brancos(350, 351);
            r.Alfa(352, 394, Simples(S(L("RazaoSocialCliente"))), L("Sacador"));
        } else if (layout == 35) {
            r.Numero(335, 349, Digitos(PegarInscrFederalPessoaFin(a.CodigoEscrit)), L("CNPJ/CPF do escritório"));
            r.Brancos(350, 351).Alfa(352, 394, Simples(S(L("NomeEscrit"))), L("Escritório"));
        } else {
            r.Brancos(335, 394);
        }
        r.Numero(395, 400, sequencia++, L("Sequência"));
        linhas << r.Texto();
    }
    linhas << TrailerSimples400(sequencia);
    EscreverArquivo(a.CaminhoArquivo, 400, linhas, false);
}

void TKalvoRemDestBRADESCO::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                          QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    ConferirHeader400(linhas, L("237"));
    LerDetalhes400(linhas, erros, [&](TnLeitor &d) {
        TnPagamentoRetorno p;
        p.Linha = d.linha.Numero;
        p.Banco = 237;
        p.Agencia = d.Numero(26, 29, L("Agência")).value_or(0);
        p.Conta = d.Numero(30, 36, L("Conta")).value_or(0);
        p.DigitoAgencia = L("0");
        p.DigitoConta = d.Texto(37, 37).trimmed();
        p.NossoNumero = d.Numero(71, 81, L("Nosso número")).value_or(0);
        p.NossoNumeroTexto = d.Texto(71, 81);
        p.Desconto = d.Valor(241, 253, L("Desconto"));
        p.TemDesconto = !p.Desconto.IsZero();
        p.Pago = d.Valor(254, 266, L("Valor pago"));
        p.Juro = d.Valor(267, 279, L("Juros"));
        p.Data = d.Data(296, 301, L("Data do crédito"));
        if (d.ok)
            pagamentos << p;
    });
}
