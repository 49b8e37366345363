// Mercantil CNAB 400: header, one detail per title (nosso número of 10 digits and its digit), trailer.
#include "billing/collection/layouts/KalvoRemDestMERCANTIL400.h"

#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"

using Ncobranca::TnRegistroFixo;

QString TKalvoRemDestMERCANTIL400::MontarRegistroHeader()
{
    TnRegistroFixo r(400, L("header"));
    r.Fixo(1, 9, L("01REMESSA")).Numero(10, 11, FRemessa.TipoCobranca, L("Tipo de cobrança"));
    r.Fixo(12, 19, L("COBRANCA")).Brancos(20, 26).Numero(27, 30, S(L("NumeroAgencia")), L("Agência"));
    r.Numero(31, 45, FRemessa.InscrFederalEscrit, L("CNPJ/CPF do beneficiário")).Brancos(46, 46);
    r.Alfa(47, 76, Simples(S(L("NomeEscrit"))), L("Empresa")).Fixo(77, 79, L("389"));
    r.Alfa(80, 94, L("BANCANTIL"), L("Banco")).Data(95, 100, FRemessa.Data, L("ddMMyy"), L("Data de geração"));
    r.Brancos(101, 381).Fixo(382, 386, L("01600")).Brancos(387, 389);
    r.Numero(390, 394, FRemessa.NumeroArqRem, L("Número do arquivo")).Fixo(395, 400, L("000001"));
    return r.Texto();
}

QString TKalvoRemDestMERCANTIL400::MontarRegistroDetalhe()
{
    const QString nosso = NossoNumeroSemDigito(10);
    TnRegistroFixo r(400, L("detalhe"));
    r.Fixo(1, 1, L("1")).Fixo(2, 3, FRemessa.Multa == L("0") ? L("00") : L("09"));
    r.Numero(4, 4, FRemessa.Multa, L("Código da multa")).Valor(5, 17, PegarValorMulta(), L("Multa"));
    r.Data(18, 23, Dt(L("DataVctoCR")), L("ddMMyy"), L("Data da multa")).Brancos(24, 28);
    r.Numero(29, 37, Digitos(S(L("NumeroConvenio"))), L("Convênio")).Brancos(38, 62);
    r.Numero(63, 66, S(L("NumeroAgencia")), L("Agência")).Fixo(67, 76, nosso);
    r.Alfa(77, 77, DigitoNossoNumero(), L("Dígito do nosso número")).Brancos(78, 82);
    r.Numero(83, 97, FRemessa.InscrFederalEscrit, L("CNPJ/CPF do beneficiário")).Zeros(98, 107);
    r.Fixo(108, 108, FRemessa.TipoCobranca).Fixo(109, 110, L("01")).Fixo(111, 120, nosso);
    r.Data(121, 126, Dt(L("DataVctoCR")), L("ddMMyy"), L("Vencimento")).Valor(127, 139, D(L("ValorCR")), L("Valor"));
    r.Fixo(140, 142, L("389")).Zeros(143, 147).Numero(148, 149, FRemessa.EspecieTitulo, L("Espécie do título"));
    r.Fixo(150, 150, L("S")).Data(151, 156, Dt(L("DataEmissaoCR")), L("ddMMyy"), L("Emissão"));
    r.Zeros(157, 158).Zeros(159, 160).Valor(161, 173, PegarValorJuro(), L("Juros"));
    r.Data(174, 179, Dt(L("DataVctoCR")), L("ddMMyy"), L("Data do juro")).Zeros(180, 192).Zeros(193, 205);
    r.Zeros(206, 218).Numero(219, 220, I(L("TipoInscrCli")), L("Tipo de inscrição do pagador"));
    r.Numero(221, 234, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
    r.Alfa(235, 274, Simples(S(L("RazaoSocialCliente"))), L("Pagador"));
    r.Alfa(275, 314, Simples(EnderecoPagador()), L("Endereço"));
    r.Alfa(315, 326, Simples(S(L("BairroEnderCliente"))), L("Bairro"));
    const QString cep = PegarCEPCliente();
    r.Numero(327, 331, cep.left(5), L("CEP")).Numero(332, 334, cep.mid(5), L("Sufixo do CEP"));
    r.Alfa(335, 349, Simples(S(L("NomeMunic"))), L("Cidade")).Alfa(350, 351, S(L("SiglaEstado")), L("UF"));
    r.Alfa(352, 381, Simples(S(L("RazaoSocialCliente"))), L("Sacador")).Brancos(382, 393).Fixo(394, 394, L("1"));
    return Sequencia(r).Texto();
}

void TKalvoRemDestMERCANTIL400::PegarContaRetorno(TnLeitor &d, TnPagamentoRetorno &p)
{
    p.Agencia = d.Numero(18, 21, L("Agência")).value_or(0);
    p.Conta = d.Numero(22, 28, L("Conta")).value_or(0);
}

qint64 TKalvoRemDestMERCANTIL400::PegarNossoNumeroRetorno(TnLeitor &d)
{
    return d.Numero(67, 76, L("Nosso número")).value_or(0);
}

void TKalvoRemDestMERCANTIL400::ProcessarDetalheRetorno(TnLeitor &d, TnPagamentoRetorno &p)
{
    p.Tarifa = d.Valor(176, 188, L("Tarifa"));
    p.Data = d.Data(111, 116, L("Data da ocorrência"));
    p.Desconto = d.Valor(241, 253, L("Desconto"));
    p.TemDesconto = !p.Desconto.IsZero();
    p.Pago = d.Valor(254, 266, L("Valor pago"));
    p.Juro = d.Valor(202, 214, L("Juros"));
}
