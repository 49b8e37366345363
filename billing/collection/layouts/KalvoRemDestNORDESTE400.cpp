// Banco do Nordeste CNAB 400: header without file number, one detail per title (nosso número of 7 digits and
// its digit), trailer.
#include "billing/collection/layouts/KalvoRemDestNORDESTE400.h"

#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"

using Ncobranca::TnRegistroFixo;

QString TKalvoRemDestNORDESTE400::PegarEnderecoClienteRemessa() const
{
    const qint64 numero = I(L("NumEnderCliente"));
    return S(L("LogradCliente")).trimmed() + u' ' + S(L("EnderecoCliente")).trimmed() + u' ' +
           (numero == 0 ? L("SN ") : QString::number(numero) + u' ');
}

QString TKalvoRemDestNORDESTE400::MontarRegistroHeader()
{
    TnRegistroFixo r(400, L("header"));
    r.Fixo(1, 11, L("01REMESSA01")).Fixo(12, 26, L("       COBRANCA"));
    r.Numero(27, 30, S(L("NumeroAgencia")), L("Agência")).Fixo(31, 32, L("00"));
    r.Numero(33, 39, S(L("NumeroConta")), L("Conta"))
        .Numero(40, 40, S(L("DigitoConta")).trimmed(), L("Dígito da conta"));
    r.Brancos(41, 46).Alfa(47, 76, Simples(S(L("NomeEscrit"))), L("Empresa")).Fixo(77, 79, L("004"));
    r.Fixo(80, 94, L("B. DO NORDESTE ")).Data(95, 100, FRemessa.Data, L("ddMMyy"), L("Data de geração"));
    r.Fixo(101, 103, L("000")).Brancos(104, 394).Fixo(395, 400, L("000001"));
    return r.Texto();
}

QString TKalvoRemDestNORDESTE400::MontarRegistroDetalhe()
{
    const QString nosso = NossoNumeroSemDigito(7);
    const QString dias = FRemessa.DiasProtesto == L("0") ? L("99") : FRemessa.DiasProtesto;
    TnRegistroFixo r(400, L("detalhe"));
    r.Fixo(1, 1, L("1")).Brancos(2, 17).Numero(18, 21, S(L("NumeroAgencia")), L("Agência")).Fixo(22, 23, L("00"));
    r.Numero(24, 30, S(L("NumeroConta")), L("Conta"))
        .Numero(31, 31, S(L("DigitoConta")).trimmed(), L("Dígito da conta"));
    r.Numero(32, 33, Nutil::RoundValor(PegarValorMulta(), 0).ToInt64(), L("Multa")).Brancos(34, 37);
    r.Alfa(38, 62, nosso, L("Uso da empresa")).Fixo(63, 69, nosso);
    r.Alfa(70, 70, DigitoNossoNumero(), L("Dígito do nosso número")).Zeros(71, 80).Zeros(81, 86).Zeros(87, 99);
    r.Brancos(100, 107).Alfa(108, 108, FRemessa.Carteira.left(1), L("Carteira")).Fixo(109, 110, L("01"));
    r.Numero(111, 120, nosso, L("Número do documento"));
    r.Data(121, 126, Dt(L("DataVctoCR")), L("ddMMyy"), L("Vencimento")).Valor(127, 139, D(L("ValorCR")), L("Valor"));
    r.Zeros(140, 142).Zeros(143, 146).Brancos(147, 147);
    r.Numero(148, 149, FRemessa.EspecieTitulo, L("Espécie do título")).Fixo(150, 150, L("S"));
    r.Data(151, 156, Dt(L("DataEmissaoCR")), L("ddMMyy"), L("Emissão")).Fixo(157, 160, L("0005"));
    r.Valor(161, 173, PegarValorJuro(), L("Juros")).Zeros(174, 179).Zeros(180, 192).Zeros(193, 205).Zeros(206, 218);
    r.Numero(219, 220, I(L("TipoInscrCli")), L("Tipo de inscrição do pagador"));
    r.Numero(221, 234, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
    r.Alfa(235, 274, Simples(S(L("RazaoSocialCliente"))), L("Pagador"));
    r.Alfa(275, 314, Simples(PegarEnderecoClienteRemessa()), L("Endereço"));
    r.Alfa(315, 326, Simples(S(L("ComplEnderCliente"))), L("Complemento"));
    r.Numero(327, 334, PegarCEPCliente(), L("CEP"));
    r.Alfa(335, 349, Simples(S(L("NomeMunic"))), L("Cidade")).Alfa(350, 351, S(L("SiglaEstado")), L("UF"));
    r.Alfa(352, 391, Simples(S(L("RazaoSocialCliente"))), L("Sacador"));
    r.Numero(392, 393, dias, L("Dias de protesto")).Fixo(394, 394, L("0"));
    return Sequencia(r).Texto();
}

void TKalvoRemDestNORDESTE400::PegarContaRetorno(TnLeitor &d, TnPagamentoRetorno &p)
{
    p.Agencia = d.Numero(18, 21, L("Agência")).value_or(0);
    p.Conta = d.Numero(24, 30, L("Conta")).value_or(0);
}

qint64 TKalvoRemDestNORDESTE400::PegarNossoNumeroRetorno(TnLeitor &d)
{
    return d.Numero(63, 69, L("Nosso número")).value_or(0);
}

void TKalvoRemDestNORDESTE400::ProcessarDetalheRetorno(TnLeitor &d, TnPagamentoRetorno &p)
{
    p.Tarifa = d.Valor(176, 188, L("Tarifa"));
    p.Data = d.Data(111, 116, L("Data da ocorrência"));
    p.Desconto = d.Valor(241, 253, L("Desconto"));
    p.TemDesconto = !p.Desconto.IsZero();
    p.Pago = d.Valor(254, 266, L("Valor pago"));
    p.Juro = d.Valor(267, 279, L("Juros"));
}
