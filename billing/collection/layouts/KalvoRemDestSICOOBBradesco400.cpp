// Sicoob via Bradesco CNAB 400: header, one detail per title, trailer; the return's agency and account are the
// header's.
#include "billing/collection/layouts/KalvoRemDestSICOOBBradesco400.h"

#include "framework/collection/ArquivoBancario.h"
#include "framework/collection/Remessa.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"

using Ncobranca::TnRegistroFixo;

QString TKalvoRemDestSICOOBBradesco400::NossoNumeroArquivo() const
{
    // The title's number is the nosso número without its digit; the file has room for six digits of it.
    const QString n = S(L("NossoNumero")).trimmed();
    const QString numero = QString::number(Digitos(n.left(n.size() - 1)).toLongLong());
    if (numero.size() > 6)
        throw EnException(L("O nosso número %1 do documento %2 não cabe nos 6 dígitos do leiaute Sicoob via Bradesco.")
                              .arg(n, S(L("NumeroDctoCR"))));
    return Dt(L("DataEmissaoCR")).toString(L("yy")) + Ncobranca::ForcarTamanhoInt(FRemessa.PrefixoNossoNumero, 3) +
           numero.rightJustified(6, u'0');
}

QString TKalvoRemDestSICOOBBradesco400::MontarRegistroHeader()
{
    TnRegistroFixo r(400, L("header"));
    r.Fixo(1, 11, L("01REMESSA01")).Fixo(12, 26, L("       COBRANCA"));
    r.Numero(27, 39, S(L("NumeroAgencia")), L("Agência"));
    r.Numero(40, 46, Digitos(S(L("NumeroConvenio"))), L("Convênio"));
    r.Alfa(47, 76, Simples(S(L("NomeEscrit"))), L("Empresa")).Fixo(77, 79, L("756"));
    r.Alfa(80, 94, L("BANCOOB"), L("Banco")).Data(95, 100, FRemessa.Data, L("ddMMyy"), L("Data de geração"));
    r.Brancos(101, 108).Fixo(109, 110, L("SX")).Numero(111, 117, FRemessa.NumeroArqRem, L("Número do arquivo"));
    r.Brancos(118, 394).Fixo(395, 400, L("000001"));
    return r.Texto();
}

QString TKalvoRemDestSICOOBBradesco400::MontarRegistroDetalhe()
{
    const QString k = NossoNumeroArquivo();
    const QString carteira = Ncobranca::ForcarTamanhoInt(Digitos(FRemessa.Carteira), 2);
    TnRegistroFixo r(400, L("detalhe"));
    r.Fixo(1, 1, L("1")).Zeros(2, 20).Numero(21, 30, S(L("NumeroAgencia")), L("Agência"));
    r.Numero(31, 37, Digitos(S(L("NumeroConvenio"))), L("Convênio")).Brancos(38, 62).Zeros(63, 70);
    r.Fixo(71, 81, k).Fixo(82, 82, Ncobranca::M11NossoNumeroBRA(carteira + k)).Zeros(83, 92);
    r.Numero(93, 93, FRemessa.EmissaoBoleto, L("Emissão do boleto")).Fixo(94, 94, L("N")).Brancos(95, 108);
    r.Fixo(109, 110, L("02")).Alfa(111, 120, k.mid(5, 5), L("Número do documento"));
    r.Data(121, 126, Dt(L("DataVctoCR")), L("ddMMyy"), L("Vencimento")).Valor(127, 139, D(L("ValorCR")), L("Valor"));
    r.Zeros(140, 147).Numero(148, 149, FRemessa.EspecieTitulo, L("Espécie do título")).Fixo(150, 150, L("A"));
    r.Data(151, 156, Dt(L("DataEmissaoCR")), L("ddMMyy"), L("Emissão")).Fixo(157, 160, L("0101"));
    r.Valor(161, 173, PegarValorJuro(), L("Juros"));
    r.Data(174, 179, Dt(L("DataVctoCR")), L("ddMMyy"), L("Data do juro")).Zeros(180, 192).Zeros(193, 205);
    r.Zeros(206, 218).Numero(219, 220, I(L("TipoInscrCli")), L("Tipo de inscrição do pagador"));
    const QString inscr = Digitos(S(L("InscrFederalCli")));
    r.Numero(221, 234, inscr, L("CNPJ/CPF do pagador"));
    r.Alfa(235, 274, Simples(S(L("RazaoSocialCliente"))), L("Pagador"));
    r.Alfa(275, 314, Simples(EnderecoPagador()), L("Endereço")).Brancos(315, 326);
    r.Numero(327, 334, PegarCEPCliente(), L("CEP")).Brancos(335, 335);
    r.Numero(336, 349, inscr, L("CNPJ/CPF do sacador")).Numero(350, 351, I(L("TipoInscrCli")), L("Tipo do sacador"));
    r.Alfa(352, 394, Simples(S(L("RazaoSocialCliente"))), L("Sacador"));
    return Sequencia(r).Texto();
}

void TKalvoRemDestSICOOBBradesco400::LerHeaderRetorno(TnLeitor &h, TnPagamentoRetorno &p)
{
    p.Agencia = h.Numero(101, 104, L("Agência")).value_or(0);
    p.Conta = h.Numero(106, 112, L("Conta")).value_or(0);
}

qint64 TKalvoRemDestSICOOBBradesco400::PegarNossoNumeroRetorno(TnLeitor &d)
{
    return d.Numero(76, 81, L("Nosso número")).value_or(0);
}

void TKalvoRemDestSICOOBBradesco400::ProcessarDetalheRetorno(TnLeitor &d, TnPagamentoRetorno &p)
{
    p.Tarifa = d.Valor(189, 201, L("Tarifa"));
    p.Data = d.Data(296, 301, L("Data do crédito"));
    p.Desconto = d.Valor(228, 240, L("Abatimento")) + d.Valor(241, 253, L("Desconto"));
    p.TemDesconto = !p.Desconto.IsZero();
    p.Pago = d.Valor(254, 266, L("Valor pago"));
    p.Juro = d.Valor(202, 214, L("Juros")) + d.Valor(267, 279, L("Juros de mora"));
}
