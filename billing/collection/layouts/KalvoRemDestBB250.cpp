// Banco do Brasil 250: header, message records and title record per title, trailer (no line end after it).
#include "billing/collection/layouts/KalvoRemDestBB250.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/SQLDataSet.h"

using Ncobranca::TnRegistroFixo;

namespace
{
const int kItensPorTitulo = 8; // two message records of four espacos
} // namespace

void TKalvoRemDestBB250::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    const int caixa = int(I(L("CodigoCaixaConta")));
    const QVariantList conta = nDMSQLDataSet::PegarValorCampo(L("CAIXACONTA"), L("CODIGOCEDENTE,NUMEROCONVENIOREMESSA"),
                                                              L("CODIGOCAIXACONTA = ?"), {caixa})
                                   .toList();
    // The beneficiary code and its digit, written "12345-6"; without the digit, the code alone.
    const QString cedenteTexto = conta.value(0).toString().trimmed();
    const qsizetype traco = cedenteTexto.indexOf(u'-');
    const QString cedente = Digitos(traco < 0 ? cedenteTexto : cedenteTexto.left(traco));
    const QString digitoCedente = traco < 0 ? QString() : Digitos(cedenteTexto.mid(traco + 1));
    const QString convenio = conta.value(1).toString().trimmed();
    const bool convenio7 = convenio.size() == 7;
    const QString carteira = a.Carteira.trimmed();
    const bool carteira17 = carteira.left(2) == L("17");
    const QVariantList estab = nDMSQLDataSet::PegarValorCampo(L("ESCRITORIO"), L("CODIGOEMPRESA,CODIGOESTAB"),
                                                              L("CODIGOESCRIT = ?"), {I(L("CodigoEscrit"))})
                                   .toList();
    const QString fantasia =
        nDMSQLDataSet::PegarValorCampo(L("ESTAB"), L("NOMEFANTASIA"), L("CODIGOEMPRESA = ? and CODIGOESTAB = ?"),
                                       {estab.value(0), estab.value(1)})
            .toString();
    const int numero = ReservarNumeroArquivo(caixa);

    QStringList linhas;
    {
        const qint64 n = I(L("NumEnderEscrit"));
        const QString endereco =
            QString(S(L("LogradEscrit")).trimmed() + u' ' + S(L("EnderecoEscrit")).trimmed() + u' ' +
                    (n == 0 ? L("SN") : QString::number(n)) + u' ' + S(L("ComplEnderEscrit")).trimmed())
                .trimmed()
                .left(40);
        TnRegistroFixo r(250, L("header"));
        r.Fixo(1, 2, L("01")).Numero(3, 6, I(L("NumeroAgencia")), L("Agência"));
        r.Alfa(7, 7, S(L("DigitoAgencia")).trimmed().left(1), L("Dígito da agência"));
        r.Numero(8, 16, cedente, L("Código do cedente")).Numero(17, 17, digitoCedente, L("Dígito do cedente"));
        r.Numero(18, 20, Digitos(carteira.left(2)), L("Carteira"))
            .Numero(21, 23, Digitos(carteira.mid(2)), L("Variação da carteira"));
        if (convenio7)
            r.Zeros(24, 29);
        else
            r.Numero(24, 29, Digitos(convenio), L("Convênio"));
        r.Alfa(30, 74, Nutil::LimparAcentuacao(S(L("NomeEscrit"))), L("Empresa"))
            .Alfa(75, 84, fantasia, L("Nome fantasia"));
        r.Alfa(85, 86, Nutil::PreencherDireita(a.PostagemTitulo.trimmed(), 2, u'0'), L("Postagem do título"));
        r.Alfa(87, 146, Nutil::LimparAcentuacao(endereco), L("Endereço"));
        r.Numero(147, 154, Nutil::PreencherDireita(Digitos(S(L("CepEnderEscrit"))), 8, u'0'), L("CEP"));
        r.Alfa(155, 174, Nutil::LimparAcentuacao(S(L("MunicEscrit")).trimmed()) + u' ' + S(L("SiglaEstadoEscrit")),
               L("Cidade"));
        r.Numero(175, 181, numero, L("Número do arquivo")).Fixo(182, 182, L("N")).Brancos(183, 186);
        r.Alfa(187, 194, carteira17 ? L("CBR641") : L("CBR454"), L("Serviço")).Brancos(195, 197);
        if (convenio7)
            r.Brancos(198, 240).Numero(241, 247, convenio, L("Convênio")).Brancos(248, 250);
        else
            r.Brancos(198, 250);
        linhas << r.Texto();
    }

    bool avisarMensagem = false;
    for (; !ds.Eof(); ds.Next()) {
        // The invoice's services, the payer message and the taxes withheld, four to a record and two records at
        // most; what does not fit is named.
        const TnNotaTitulo nota = NotaDoTitulo();
        if (nota.Existe) {
            QStringList espacos;
            for (const TnNotaTitulo::Item &item : nota.Itens)
                espacos << Nutil::LimparAcentuacao(item.Descricao) + L(" R$ ") + ValorImpresso(item.Valor);
            const QString dcto = S(L("NumeroDctoCR"));
            if (espacos.size() > kItensPorTitulo) {
                Mostrar(1, L("Documento %1: %2 serviço(s) da nota não couberam nas mensagens do boleto.")
                               .arg(dcto)
                               .arg(espacos.size() - kItensPorTitulo));
                espacos = espacos.mid(0, kItensPorTitulo);
            }
            const QString mensagem = a.Mensagem.trimmed();
            if (!mensagem.isEmpty()) {
                if (espacos.size() < kItensPorTitulo)
                    espacos << mensagem.left(60);
                else
                    avisarMensagem = true;
            }
            if (nota.Retido.Sign() > 0) {
                if (espacos.size() < kItensPorTitulo)
                    espacos << L("Impostos Retidos(-) R$ ") + ValorImpresso(nota.Retido);
                else
                    Mostrar(1, L("Documento %1: os impostos retidos não couberam nas mensagens do boleto.").arg(dcto));
            }
            for (qsizetype i = 0; i < espacos.size(); i += 4) {
                TnRegistroFixo r(250, L("mensagem"));
                r.Fixo(1, 6, L("051111"));
                for (int k = 0; k < 4; ++k)
                    r.Alfa(7 + 60 * k, 66 + 60 * k, espacos.value(i + k), L("Mensagem %1").arg(k + 1));
                r.Brancos(247, 250);
                linhas << r.Texto().toUpper();
            }
        }
        const qint64 tipo = I(L("TipoInscrCli"));
        const bool inscricao = tipo == 1 || tipo == 2;
        const int corte = carteira17 ? 37 : 60;
        const QString nosso = Digitos(S(L("NossoNumero")));
        TnRegistroFixo r(250, L("título"));
        r.Fixo(1, 2, convenio7 ? L("11") : L("10")).Fixo(3, 3, inscricao ? QString::number(tipo) : L("3"));
        if (inscricao)
            r.Numero(4, 18, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
        else
            r.Zeros(4, 18);
        r.Alfa(19, 78, Nutil::LimparAcentuacao(S(L("RazaoSocialCliente"))).left(corte), L("Pagador"));
        r.Alfa(79, 138, Nutil::LimparAcentuacao(EnderecoPagador()).left(corte), L("Endereço"));
        r.Numero(139, 146, Digitos(S(L("CEPEnderCliente"))), L("CEP"));
        r.Alfa(147, 164, Nutil::LimparAcentuacao(S(L("NomeMunic"))).left(carteira17 ? 15 : 18), L("Cidade"));
        r.Alfa(165, 166, S(L("SiglaEstado")), L("UF"));
        r.Data(167, 172, Dt(L("DataEmissaoCR")), L("ddMMyy"), L("Emissão"))
            .Data(173, 178, Dt(L("DataVctoCR")), L("ddMMyy"), L("Vencimento"));
        r.Fixo(179, 179, L("N")).Alfa(180, 181, a.EspecieTitulo.trimmed(), L("Espécie do título"));
        if (convenio7)
            r.Numero(182, 198, nosso, L("Nosso número")).Alfa(199, 208, S(L("NumeroDctoCR")), L("Seu número"));
        else
            r.Numero(182, 192, nosso.left(nosso.size() - 1), L("Nosso número"))
                .Numero(193, 193, nosso.right(1), L("Dígito do nosso número"))
                .Alfa(194, 208, S(L("NumeroDctoCR")), L("Seu número"));
        r.Fixo(209, 210, L("09")).Zeros(211, 225).Valor(226, 240, D(L("ValorCR")), L("Valor do título"));
        if (carteira17)
            r.Numero(241, 242, Digitos(a.Protesto), L("Protesto"));
        else
            r.Fixo(241, 242, L("00"));
        r.Brancos(243, 248).Fixo(249, 250, L("00"));
        linhas << r.Texto();
    }
    if (avisarMensagem)
        Mostrar(1, L("Existem lançamentos que não foram gerados com a mensagem do campo 'Mensagem Boleto' por falta de "
                     "espaços."));
    {
        TnRegistroFixo r(250, L("trailer"));
        r.Fixo(1, 2, L("99")).Numero(3, 17, linhas.size(), L("Quantidade de registros")).Brancos(18, 250);
        linhas << r.Texto();
    }
    EscreverArquivo(a.CaminhoArquivo, 250, linhas, true);
}

void TKalvoRemDestBB250::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &, QList<TnPagamentoRetorno> &,
                                       QStringList &)
{
    throw EnException(L("O arquivo de 250 posições não possui o método ler pois este é o mesmo  do arquivo de 240 "
                        "posições, utilize o 240 para leitura do retorno."));
}
