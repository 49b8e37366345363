// Caixa CNAB 240 (SICOB and SIGCB): file and batch headers, segments P, Q and R per title, two trailers; the
// file trailer ends the file without a line end.
#include "billing/collection/layouts/KalvoRemDestCEF240.h"

#include "framework/collection/CobrancaMensagens.h"
#include "framework/collection/CodigoBarras.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Nutildb.h"

#include <QTime>

using Ncobranca::TnRegistroFixo;

namespace
{
QString ZerosDireita(const QString &texto, int largura)
{
    if (texto.size() > largura)
        throw EnException(L("O código do cedente \"%1\" tem mais de %2 posições.").arg(texto).arg(largura));
    return Nutil::PreencherDireita(texto, largura, u'0');
}

} // namespace

void TKalvoRemDestCEF240::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    bool carteiraOk = false;
    const int carteiraNum = a.Carteira.trimmed().toInt(&carteiraOk);
    if (!carteiraOk)
        throw EnException(L("A carteira deve ser um número (recebido \"%1\").").arg(a.Carteira));
    TnClientDataSet &ds = DataSet();
    ds.First();
    const bool sigcb = Sigcb();
    const QDate geracao = KalvoCnab240::DataGeracao(a.Data);
    const QString banco = QString::number(I(L("CodigoBanco")));
    const QString inscr = Digitos(S(L("InscrFederal")));
    const QString cedente = S(L("CodigoCedente")).trimmed();
    const bool cedente7 = Ncobranca::EhCodigoBeneficiario7DigitosCEF(cedente);
    const QString agencia = Nutil::PreencherEsquerda(QString::number(I(L("NumeroAgencia"))), 4, u'0');
    // SICOB: operation, code and check digit of the beneficiary ("000.00000000.0").
    const QString digCedente = Digitos(cedente);
    const QString code8 = Nutil::PreencherEsquerda(digCedente.mid(3, 8), 8, u'0');
    const QString code12 = Nutil::PreencherEsquerda(digCedente.mid(3, 8), 12, u'0');
    const QString dv1 = Ncobranca::M11NossoNumeroCEF(code8);
    const QString dv2 = Ncobranca::M11NossoNumeroCEF(agencia + code8);
    const QString dv3 = Ncobranca::M11NossoNumeroCEF(agencia + code12);
    const QString bloco = agencia + code12; // 16
    const bool registrado = a.TipoCobranca.trimmed().toInt() == 1;
    const QString diasProtesto = a.Protesto.trimmed() == L("1") ? Digitos(a.ProtestoDias) : L("0");
    const int diasBaixa = a.BxaDevolucao.trimmed() == L("1") ? a.BxaDevolucaoDias.trimmed().toInt() : 0;
    const int numero = ReservarNumeroArquivo(int(I(L("CodigoCaixaConta"))));
    auto digAgencia = [&] { return Nutil::PreencherEsquerda(S(L("DigitoAgencia")).trimmed(), 1, u'0'); };

    QStringList linhas;
    {
        TnRegistroFixo r(240, L("header do arquivo"));
        r.Numero(1, 3, banco, L("Banco")).Fixo(4, 7, L("0000")).Fixo(8, 8, L("0")).Brancos(9, 17);
        r.Numero(18, 18, I(L("TipoInscr")), L("Tipo de inscrição")).Numero(19, 32, inscr, L("CNPJ/CPF"));
        if (sigcb)
            r.Zeros(33, 52);
        else
            r.Fixo(33, 48, bloco).Brancos(49, 52);
        r.Numero(53, 57, I(L("NumeroAgencia")), L("Agência")).Alfa(58, 58, digAgencia(), L("Dígito da agência"));
        if (sigcb)
            r.Alfa(59, 72, ZerosDireita(cedente, 14), L("Cedente"));
        else
            r.Fixo(59, 72, code12 + dv1 + dv2);
        r.Alfa(73, 102, Simples(S(L("NomeEscrit"))), L("Empresa"))
            .Alfa(103, 132, Simples(S(L("NomeBanco"))), L("Banco"));
        r.Brancos(133, 142).Fixo(143, 143, L("1")).Data(144, 151, geracao, L("ddMMyyyy"), L("Data de geração"));
        r.Fixo(152, 157, QTime::currentTime().toString(L("hhmmss"))).Numero(158, 163, numero, L("Número do arquivo"));
        r.Fixo(164, 166, sigcb ? (cedente7 ? L("107") : L("101")) : L("030")).Fixo(167, 171, L("00000"));
        r.Brancos(172, 191);
        r.Alfa(192, 211,
               sigcb ? (a.ProducaoTeste.trimmed() == L("1") ? L("REMESSA-PRODUCAO") : L("REMESSA-TESTE")) : QString(),
               L("Uso da empresa"));
        r.Brancos(212, 240);
        linhas << r.Texto();
    }
    {
        const QString mensagem = Simples(a.Mensagem);
        TnRegistroFixo r(240, L("header do lote"));
        r.Numero(1, 3, banco, L("Banco")).Fixo(4, 7, L("0001")).Fixo(8, 8, L("1")).Fixo(9, 9, L("R"));
        r.Fixo(10, 11, L("01")).Fixo(12, 13, L("00")).Fixo(14, 16, sigcb ? (cedente7 ? L("067") : L("060")) : L("020"));
        r.Brancos(17, 17)
            .Numero(18, 18, I(L("TipoInscr")), L("Tipo de inscrição"))
            .Numero(19, 33, inscr, L("CNPJ/CPF"));
        if (sigcb)
            r.Alfa(34, 53, ZerosDireita(cedente, 20), L("Cedente"));
        else
            r.Fixo(34, 49, bloco).Brancos(50, 53);
        r.Numero(54, 58, I(L("NumeroAgencia")), L("Agência"));
        r.Alfa(59, 59, Nutil::PreencherEsquerda(S(L("DigitoAgencia")).trimmed(), 1), L("Dígito da agência"));
        if (sigcb)
            r.Alfa(60, 73, (cedente7 ? L("000000") : Nutil::PreencherEsquerda(cedente, 6, u'0')) + L("00000000"),
                   L("Cedente"));
        else
            r.Fixo(60, 73, code12 + dv1 + dv2);
        r.Alfa(74, 103, Simples(S(L("NomeEscrit"))), L("Empresa"));
        r.Alfa(104, 143, mensagem.left(40), L("Mensagem 1")).Alfa(144, 183, mensagem.mid(40), L("Mensagem 2"));
        r.Numero(184, 191, numero, L("Número do arquivo")).Data(192, 199, geracao, L("ddMMyyyy"), L("Data de geração"));
        r.Zeros(200, 207).Brancos(208, 240);
        linhas << r.Texto();
    }

    int sequencia = 1;
    int titulos = 0;
    Decimal total;
    auto inicio = [&](TnRegistroFixo &r, const char *segmento) {
        KalvoCnab240::InicioSegmento(r, banco, sequencia++, segmento);
    };
    for (; !ds.Eof(); ds.Next()) {
        if (SemNossoNumero())
            continue;
        const QString nosso = S(L("NossoNumero"));
        const Decimal valor = D(L("ValorCR"));
        const QDate vcto = Dt(L("DataVctoCR"));
        const QString dcto = S(L("NumeroDctoCR"));
        const int juroCodigo = a.Juro.trimmed().toInt();
        // Exempt interest: no date (zeros), never a made-up calendar date.
        const QDate dataJuro = juroCodigo == 1 ? vcto.addDays(1) : (juroCodigo == 2 ? vcto : QDate());
        const Decimal juro = juroCodigo == 1 || juroCodigo == 2 ? D(L("TaxaJuroConta")) : Decimal();
        const QString digNosso = Digitos(nosso);
        {
            TnRegistroFixo r(240, L("segmento P"));
            inicio(r, "P");
            r.Numero(18, 22, I(L("NumeroAgencia")), L("Agência")).Alfa(23, 23, digAgencia(), L("Dígito da agência"));
            if (sigcb) {
                if (digNosso.size() > 15)
                    throw EnException(L("O nosso número %1 tem mais de 15 dígitos.").arg(nosso));
                r.Alfa(24, 39, ZerosDireita(cedente, 16), L("Cedente")).Fixo(40, 40, L("0"));
                r.Fixo(41, 42, registrado ? L("14") : L("24"));
                r.Numero(43, 57, digNosso, L("Nosso número"));
            } else {
                if (digNosso.size() != 11)
                    throw EnException(L("O nosso número %1 não tem os 11 dígitos da cobrança SICOB.").arg(nosso));
                r.Fixo(24, 35, code12).Fixo(36, 36, dv1).Fixo(37, 37, dv3).Brancos(38, 46);
                r.Fixo(47, 56, digNosso.left(10)).Fixo(57, 57, digNosso.mid(10, 1));
            }
            r.Fixo(58, 58, carteiraNum == 11 || carteiraNum == 12 || carteiraNum == 14 ? L("1") : L("3"));
            r.Fixo(59, 59, registrado ? L("1") : L("2")).Fixo(60, 60, L("2"));
            r.Alfa(61, 61, a.EmissaoBoleto.trimmed(), L("Emissão do boleto"));
            r.Alfa(62, 62,
                   sigcb ? a.PostagemTitulo.trimmed()
                         : (a.PostagemTitulo.trimmed().compare(L("S"), Qt::CaseInsensitive) == 0 ? L("1") : L("2")),
                   L("Distribuição"));
            r.Alfa(63, 73, dcto, L("Número do documento")).Brancos(74, 77);
            r.Data(78, 85, vcto, L("ddMMyyyy"), L("Vencimento")).Valor(86, 100, valor, L("Valor do título"));
            r.Fixo(101, 105, L("00000")).Fixo(106, 106, L("0"));
            r.Numero(107, 108, Digitos(a.EspecieTitulo), L("Espécie do título")).Fixo(109, 109, L("N"));
            r.Data(110, 117, Dt(L("DataEmissaoCR")), L("ddMMyyyy"), L("Emissão"));
            r.Alfa(118, 118, a.Juro.trimmed(), L("Código de juros"));
            r.Data(119, 126, dataJuro, L("ddMMyyyy"), L("Data dos juros")).Valor(127, 141, juro, L("Juros"));
            r.Fixo(142, 142, L("0")).Zeros(143, 150).Zeros(151, 165).Zeros(166, 180).Zeros(181, 195);
            r.Alfa(196, 220, dcto, L("Uso da empresa")).Alfa(221, 221, a.Protesto.trimmed(), L("Código de protesto"));
            r.Numero(222, 223, diasProtesto, L("Dias de protesto"));
            r.Alfa(224, 224, a.BxaDevolucao.trimmed(), L("Baixa/devolução"))
                .Numero(225, 227, diasBaixa, L("Dias de baixa"));
            r.Fixo(228, 229, L("09"));
            if (sigcb)
                r.Zeros(230, 239);
            else
                r.Brancos(230, 239);
            r.Brancos(240, 240);
            linhas << r.Texto();
        }
        {
            TnRegistroFixo r(240, L("segmento Q"));
            inicio(r, "Q");
            r.Numero(18, 18, I(L("TipoInscrCli")), L("Tipo de inscrição do pagador"));
            r.Numero(19, 33, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
            r.Alfa(34, 73, Simples(S(L("RazaoSocialCliente"))), L("Pagador"));
            r.Alfa(74, 113, Simples(EnderecoPagador()), L("Endereço"));
            r.Alfa(114, 128, Simples(S(L("BairroEnderCliente"))), L("Bairro"));
            r.Numero(129, 136, Nutil::TirarMascaraCEP(S(L("CepEnderCliente"))), L("CEP"));
            r.Alfa(137, 151, Simples(S(L("NomeMunic"))), L("Cidade")).Alfa(152, 153, S(L("SiglaEstado")), L("UF"));
            r.Fixo(154, 154, sigcb ? L("0") : L("1")).Zeros(155, 169).Brancos(170, 240);
            linhas << r.Texto();
        }
        {
            const QString multa = a.Multa.trimmed();
            const Decimal valorMulta = multa == L("0")   ? Decimal()
                                       : multa == L("1") ? Nutil::Dividir(D(L("TaxaMultaConta")), Decimal(100))
                                                         : D(L("TaxaMultaConta"));
            TnRegistroFixo r(240, L("segmento R"));
            inicio(r, "R");
            if (sigcb)
                r.Zeros(18, 65);
            else
                r.Brancos(18, 65);
            r.Alfa(66, 66, multa, L("Código da multa"));
            r.Data(67, 74, sigcb && multa != L("0") ? vcto : QDate(), L("ddMMyyyy"), L("Data da multa"));
            r.Valor(75, 89, valorMulta, L("Multa")).Brancos(90, 240);
            linhas << r.Texto();
        }
        ++titulos;
        total += valor;
    }
    const int registros = sequencia - 1; // segments written
    {
        const bool totais = sigcb && !registrado;
        TnRegistroFixo r(240, L("trailer do lote"));
        r.Numero(1, 3, banco, L("Banco")).Fixo(4, 7, L("0001")).Fixo(8, 8, L("5")).Brancos(9, 17);
        r.Numero(18, 23, registros + 2, L("Registros do lote"));
        r.Numero(24, 29, totais ? titulos : 0, L("Quantidade de títulos"));
        r.Valor(30, 46, totais ? total : Decimal(), L("Valor dos títulos")).Zeros(47, 69).Zeros(70, 75).Zeros(76, 92);
        if (sigcb)
            r.Brancos(93, 115);
        else
            r.Zeros(93, 115);
        r.Brancos(116, 240);
        linhas << r.Texto();
    }
    {
        TnRegistroFixo r(240, L("trailer do arquivo"));
        r.Numero(1, 3, banco, L("Banco")).Fixo(4, 7, L("9999")).Fixo(8, 8, L("9")).Brancos(9, 17);
        r.Fixo(18, 23, L("000001")).Numero(24, 29, registros + 4, L("Registros do arquivo")).Brancos(30, 240);
        linhas << r.Texto();
    }
    EscreverArquivo(a.CaminhoArquivo, 240, linhas, true);
}

bool TKalvoRemDestCEF240::VerificarCfgBancaria(int &codigo, int banco, qint64 agencia, qint64 conta,
                                               const QString &cedente)
{
    if (agencia != 0 && TnDestinoRem::VerificarCfgBancaria(codigo, banco, agencia, conta, cedente))
        return true;
    return ContaPorCedente(codigo, banco, cedente);
}

void TKalvoRemDestCEF240::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                        QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    KalvoCnab240::ConferirHeader(linhas, L("104"));
    const QString variante = linhas.first().Texto.mid(64, 8);
    const bool sigcb = variante.trimmed().isEmpty() || variante.toLongLong() == 0;
    SetSigcb(sigcb);
    LerSegmentosTU(linhas, erros, [&](TnLeitor &t, TnLeitor &u) {
        TnPagamentoRetorno p;
        p.Linha = u.linha.Numero;
        p.Banco = int(t.Numero(1, 3, L("Banco")).value_or(0));
        p.Conta = t.Numero(24, 35, L("Conta")).value_or(0);
        p.DigitoConta = t.Texto(36, 36).trimmed();
        if (sigcb) {
            p.Cedente = t.Texto(24, 29);
            p.NossoNumero = t.Numero(42, 56, L("Nosso número")).value_or(0);
            p.NossoNumeroTexto = t.Texto(42, 56);
        } else {
            p.Agencia = t.Numero(18, 22, L("Agência")).value_or(0);
            p.DigitoAgencia = t.Texto(23, 23).trimmed();
            p.Cedente = t.Texto(24, 35);
            p.NossoNumero = t.Numero(49, 56, L("Nosso número")).value_or(0);
            p.NossoNumeroTexto = t.Texto(47, 56) + u'-' + t.Texto(57, 57);
        }
        if (FImportarTarifa)
            p.Tarifa = t.Valor(199, 213, L("Tarifa"));
        p.Data = u.Data(138, 145, L("Data da ocorrência"));
        p.Desconto = u.Valor(33, 47, L("Desconto"));
        p.TemDesconto = !p.Desconto.IsZero();
        p.Pago = u.Valor(78, 92, L("Valor pago"));
        if (t.ok && u.ok)
            pagamentos << p;
    });
}
