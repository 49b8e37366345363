// Caixa CNAB 400: the header, one detail per title with its own nosso número, and a trailer that ends the file
// without a line end.
#include "billing/collection/layouts/KalvoRemDestCEF400.h"

#include "framework/collection/CobrancaMensagens.h"
#include "framework/collection/CodigoBarras.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"

using Ncobranca::TnRegistroFixo;

namespace
{
// The days of protest, or of write-off when no protest is asked.
QString DiasProtestoBaixa(const Ncobranca::TnArgsGravar &a)
{
    if (a.Protesto.trimmed() != L("3"))
        return a.ProtestoDias.trimmed();
    return a.BxaDevolucao.trimmed() == L("1") ? a.BxaDevolucaoDias.trimmed() : L("00");
}
} // namespace

QString TKalvoRemDestCEF400::NossoNumeroArquivo(qint64 numero)
{
    if (numero < 1 || numero > 999999999)
        throw EnException(L("O nosso número %1 não cabe nos 9 dígitos da cobrança CNAB 400 da Caixa.").arg(numero));
    const QString n = L("9") + QString::number(numero).rightJustified(9, u'0');
    return n + Ncobranca::M11NossoNumeroCEF(n);
}

void TKalvoRemDestCEF400::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    const QDate geracao = KalvoCnab240::DataGeracao(a.Data);
    const QString inscr = Digitos(S(L("InscrFederal")));
    const QString dias = DiasProtestoBaixa(a);
    const int numero = ReservarNumeroArquivo(int(I(L("CodigoCaixaConta"))));
    int sequencia = 2;

    QStringList linhas;
    {
        TnRegistroFixo r(400, L("header"));
        r.Fixo(1, 11, L("01REMESSA01")).Alfa(12, 26, L("COBRANCA"), L("Serviço"));
        r.Alfa(27, 42, S(L("NumeroConvenioRem")), L("Convênio")).Brancos(43, 46);
        r.Alfa(47, 76, Simples(S(L("NomeEscrit"))), L("Empresa")).Fixo(77, 79, L("104"));
        r.Alfa(80, 94, L("C ECON FEDERAL"), L("Banco")).Data(95, 100, geracao, L("ddMMyy"), L("Data de geração"));
        r.Brancos(101, 389).Numero(390, 394, numero, L("Número do arquivo")).Fixo(395, 400, L("000001"));
        linhas << r.Texto();
    }
    for (; !ds.Eof(); ds.Next()) {
        if (SemNossoNumero())
            continue;
        const QString nosso = S(L("NossoNumero"));
        // The title's own number, so that the bank's return finds it again (its first ten digits; the eleventh
        // is the check digit of the 240 form).
        const qint64 titulo = Digitos(nosso).left(10).toLongLong();
        const Decimal valor = D(L("ValorCR"));
        const Decimal juro = JuroTitulo(a.Juro);
        const QString dcto = S(L("NumeroDctoCR"));
        TnRegistroFixo r(400, L("detalhe"));
        r.Fixo(1, 1, L("1"))
            .Numero(2, 3, I(L("TipoInscr")), L("Tipo de inscrição"))
            .Numero(4, 17, inscr, L("CNPJ/CPF"));
        r.Alfa(18, 33, S(L("NumeroConvenioRem")), L("Convênio")).Brancos(34, 35).Fixo(36, 37, L("00"));
        r.Alfa(38, 62, dcto, L("Uso da empresa")).Fixo(63, 73, NossoNumeroArquivo(titulo)).Brancos(74, 76);
        r.Alfa(77, 106, a.Mensagem, L("Mensagem")).Numero(107, 108, Digitos(a.Carteira), L("Carteira"));
        r.Fixo(109, 110, L("01")).Alfa(111, 120, dcto, L("Número do documento"));
        r.Data(121, 126, Dt(L("DataVctoCR")), L("ddMMyy"), L("Vencimento"))
            .Valor(127, 139, valor, L("Valor do título"));
        r.Fixo(140, 142, L("104")).Fixo(143, 147, L("00000"));
        r.Numero(148, 149, Digitos(a.EspecieTitulo), L("Espécie do título")).Fixo(150, 150, L("N"));
        r.Data(151, 156, Dt(L("DataEmissaoCR")), L("ddMMyy"), L("Emissão"))
            .Fixo(157, 158, L("01"))
            .Fixo(159, 160, L("00"));
        r.Valor(161, 173, juro, L("Juros")).Zeros(174, 179).Zeros(180, 192).Zeros(193, 205).Zeros(206, 218);
        r.Numero(219, 220, I(L("TipoInscrCli")), L("Tipo de inscrição do pagador"));
        r.Numero(221, 234, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
        r.Alfa(235, 274, Simples(S(L("RazaoSocialCliente"))), L("Pagador"));
        r.Alfa(275, 314, Simples(EnderecoPagador()), L("Endereço"));
        r.Alfa(315, 326, Simples(S(L("BairroEnderCliente"))), L("Bairro"));
        r.Numero(327, 334, Nutil::TirarMascaraCEP(S(L("CepEnderCliente"))), L("CEP"));
        r.Alfa(335, 349, Simples(S(L("NomeMunic"))), L("Cidade")).Alfa(350, 351, S(L("SiglaEstado")), L("UF"));
        r.Zeros(352, 357).Valor(358, 367, D(L("TaxaMultaConta")), L("Multa")).Brancos(368, 389).Fixo(390, 390, L("0"));
        r.Numero(391, 392, dias, L("Dias de protesto/baixa")).Fixo(393, 393, L("0")).Fixo(394, 394, L("9"));
        r.Numero(395, 400, sequencia++, L("Sequência"));
        linhas << r.Texto();
    }
    linhas << TrailerSimples400(sequencia);
    EscreverArquivo(a.CaminhoArquivo, 400, linhas, true);
}

bool TKalvoRemDestCEF400::VerificarCfgBancaria(int &codigo, int banco, qint64 agencia, qint64 conta,
                                               const QString &cedente)
{
    return TnDestinoRem::VerificarCfgBancaria(codigo, banco, agencia, conta, cedente) ||
           ContaPorCedente(codigo, banco, cedente);
}

qint64 TKalvoRemDestCEF400::PegarNossoNumeroRetorno(const QString &linha) const
{
    return Digitos(linha.mid(64, 8)).toLongLong();
}

void TKalvoRemDestCEF400::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                        QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    if (linhas.isEmpty() || linhas.first().Texto.left(1) != L("0") || linhas.first().Texto.mid(76, 3) != L("104"))
        throw EnException(L("Arquivo Inválido!"));
    TnLeitor h{linhas.first(), erros};
    const qint64 agencia = h.Numero(27, 30, L("Agência")).value_or(0);
    const qint64 conta = h.Numero(31, 35, L("Conta")).value_or(0);
    const QString digito = h.Texto(36, 36).trimmed();
    const QString cedente = h.Texto(31, 36);
    LerDetalhes400(linhas, erros, [&](TnLeitor &d) {
        const qint64 n = PegarNossoNumeroRetorno(d.linha.Texto);
        if (n == 0)
            return; // a line without a title of ours
        TnPagamentoRetorno p;
        p.Linha = d.linha.Numero;
        p.Banco = 104;
        p.Agencia = agencia;
        p.Conta = conta;
        p.DigitoAgencia = L("0");
        p.DigitoConta = digito;
        p.Cedente = cedente;
        p.NossoNumero = n;
        p.NossoNumeroTexto = d.Texto(63, 72) + u'-' + d.Texto(73, 73);
        d.Numero(109, 110, L("Código de ocorrência"));
        p.Tarifa = d.Valor(176, 188, L("Tarifa"));
        p.Data = d.Data(111, 116, L("Data da ocorrência"));
        p.Desconto = d.Valor(241, 253, L("Desconto"));
        p.TemDesconto = !p.Desconto.IsZero();
        p.Pago = d.Valor(254, 266, L("Valor pago"));
        if (d.ok)
            pagamentos << p;
    });
}
